// Static methods of the phone's application layer, looked up by (class, method, signature) at the
// moment of each call, as the phone's native interface does; a call to a missing method is skipped.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace eng {

// What an outgoing call looked like and what came of it (play scripts print these).
struct BridgeCall {
  std::string className;
  std::string method;
  std::string signature;
  bool found = false;
  // The returned text of a method that returns one ("()Ljava/lang/String;"), else empty.
  std::string result;
};

class BridgeRegistry {
 public:
  // A registered static method; methods of signature "...V" return an empty text.
  using Method = std::function<std::string()>;
  using Listener = std::function<void(const BridgeCall&)>;

  static BridgeRegistry& getInstance();

  // Registers or replaces the method under that key.
  void registerMethod(const std::string& className, const std::string& method,
                      const std::string& signature, Method body);
  void unregisterMethod(const std::string& className, const std::string& method,
                        const std::string& signature);
  bool hasMethod(const std::string& className, const std::string& method,
                 const std::string& signature) const;
  void clear();

  // Calls the method if it is registered; listeners hear about the call either way.
  // Returns whether it was found.
  bool callStaticVoidMethod(const std::string& className, const std::string& method,
                            const std::string& signature = "()V");
  // The method's text, or nullopt when it is not registered.
  std::optional<std::string> callStaticStringMethod(const std::string& className,
                                                    const std::string& method,
                                                    const std::string& signature);

  // Listeners are told after the method has run. Returns an id for removeListener.
  int addListener(Listener listener);
  void removeListener(int id);

 private:
  using Key = std::tuple<std::string, std::string, std::string>;
  BridgeCall call(const std::string& className, const std::string& method,
                  const std::string& signature);

  std::map<Key, Method> _methods;
  std::vector<std::pair<int, Listener>> _listeners;
  int _nextListenerId = 1;
};

}  // namespace eng
