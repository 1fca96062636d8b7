#pragma once
// Multicast events: any number of listeners, called in the order they were added.
// Listeners may be added or removed while the event is firing; one added during
// a call is first called on the next Invoke.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = uint32_t;

  ListenerId AddListener(Listener fn) {
    listeners_.push_back({++lastId_, std::move(fn)});
    return lastId_;
  }
  void RemoveListener(ListenerId id) {
    for (auto& l : listeners_)
      if (l.id == id) l.fn = nullptr;
    if (depth_ == 0) Compact();
  }
  void RemoveAllListeners() {
    for (auto& l : listeners_) l.fn = nullptr;
    if (depth_ == 0) listeners_.clear();
  }
  size_t ListenerCount() const {
    size_t n = 0;
    for (auto& l : listeners_) n += l.fn ? 1 : 0;
    return n;
  }
  void Invoke(Args... args) {
    ++depth_;
    size_t n = listeners_.size();
    for (size_t i = 0; i < n; ++i)
      if (listeners_[i].fn) listeners_[i].fn(args...);
    if (--depth_ == 0) Compact();
  }

 private:
  struct Entry {
    ListenerId id;
    Listener fn;
  };
  void Compact() {
    std::erase_if(listeners_, [](const Entry& e) { return !e.fn; });
  }
  std::vector<Entry> listeners_;
  ListenerId lastId_ = 0;
  int depth_ = 0;
};

}  // namespace engine
