// Where the phone's application layer registers the static methods the game calls.
#pragma once

namespace platform {

// Banner, interstitials, the quit message and the screenshot services.
constexpr const char* UtilityClass = "org/schooltrip/app/PlatformUtility";
// The activity: reward videos.
constexpr const char* ActivityClass = "org/schooltrip/app/PlatformActivity";

constexpr const char* VoidSignature = "()V";
constexpr const char* StringSignature = "()Ljava/lang/String;";

// Every method the game may call, with the class it is registered on: what a stand-in of the
// phone layer registers, in this order.
struct MethodEntry {
  const char* className;
  const char* method;
  const char* signature;
};
constexpr MethodEntry Methods[] = {
    {UtilityClass, "showAdmobJNI", VoidSignature},
    {UtilityClass, "hideAdmobJNI", VoidSignature},
    {UtilityClass, "showAdmobInterstitialAdJNI", VoidSignature},
    {UtilityClass, "showChartBoostJNI", VoidSignature},
    {UtilityClass, "showMessage", VoidSignature},
    {ActivityClass, "showCBRewardJNI", VoidSignature},
    {UtilityClass, "getSDPictures", StringSignature},
    {UtilityClass, "savePrintScreen", VoidSignature},
    {UtilityClass, "sendEmailPrintScreen", VoidSignature},
};

}  // namespace platform
