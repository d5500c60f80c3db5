/*
 * Maps class, method and signature to a function and runs it on request. Both public call forms go
 * through one private routine, which looks the key up, runs the body, then reports the outcome to
 * the listeners, even when nothing was found.
 */
#include "engine/platform/BridgeRegistry.h"

#include <utility>

namespace eng {

BridgeRegistry& BridgeRegistry::getInstance() {
  static BridgeRegistry registry;
  return registry;
}

void BridgeRegistry::registerMethod(const std::string& className, const std::string& method,
                                    const std::string& signature, Method body) {
  _methods[Key(className, method, signature)] = std::move(body);
}

void BridgeRegistry::unregisterMethod(const std::string& className, const std::string& method,
                                      const std::string& signature) {
  _methods.erase(Key(className, method, signature));
}

bool BridgeRegistry::hasMethod(const std::string& className, const std::string& method,
                               const std::string& signature) const {
  return _methods.count(Key(className, method, signature)) != 0;
}

void BridgeRegistry::clear() { _methods.clear(); }

BridgeCall BridgeRegistry::call(const std::string& className, const std::string& method,
                                const std::string& signature) {
  BridgeCall record{className, method, signature, false, {}};
  auto it = _methods.find(Key(className, method, signature));
  // An entry holding an empty function counts as not found, since invoking it would throw
  // std::bad_function_call.
  if (it != _methods.end() && it->second) {
    record.found = true;
    // A copy: the method may register or unregister methods while it runs.
    Method body = it->second;
    record.result = body();
  }
  // Walks a copy so that listeners can add or remove listeners; one removed during the walk still
  // hears this call.
  auto listeners = _listeners;
  for (auto& [id, listener] : listeners) listener(record);
  return record;
}

bool BridgeRegistry::callStaticVoidMethod(const std::string& className, const std::string& method,
                                          const std::string& signature) {
  return call(className, method, signature).found;
}

std::optional<std::string> BridgeRegistry::callStaticStringMethod(const std::string& className,
                                                                  const std::string& method,
                                                                  const std::string& signature) {
  BridgeCall record = call(className, method, signature);
  // Keeps a missing method (nullopt) apart from one that ran and returned an empty text.
  if (!record.found) return std::nullopt;
  return record.result;
}

int BridgeRegistry::addListener(Listener listener) {
  _listeners.emplace_back(_nextListenerId, std::move(listener));
  // The stored id is returned and then raised, so the first listener gets 1, the next 2, and
  // removal doesn't free an id for reuse.
  return _nextListenerId++;
}

// An unknown id changes nothing, and the remaining listeners keep their order.
void BridgeRegistry::removeListener(int id) {
  for (auto it = _listeners.begin(); it != _listeners.end(); ++it) {
    if (it->first == id) {
      _listeners.erase(it);
      return;
    }
  }
}

}  // namespace eng
