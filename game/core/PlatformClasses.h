// Where the phone's application layer registers the static methods the game calls.
#pragma once

namespace platform {

// Banner, interstitials, the quit message and the screenshot services.
constexpr const char* UtilityClass = "org/schooltrip/app/PlatformUtility";
// The activity: reward videos.
constexpr const char* ActivityClass = "org/schooltrip/app/PlatformActivity";

constexpr const char* VoidSignature = "()V";
constexpr const char* StringSignature = "()Ljava/lang/String;";

}  // namespace platform
