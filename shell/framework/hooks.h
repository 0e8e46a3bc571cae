// Hooks: how a lower folder tells a higher one something. The higher folder
// registers its routine at start-up in a list the lower one owns; the lower
// one calls the list and never includes the higher folder. With nothing
// registered a call does nothing, so a lower folder runs on its own in tests.
#pragma once

// A list of routines that are all told, in the order they were registered.
template <typename... Args>
class HookList {
 public:
  using Routine = void (*)(Args...);
  static constexpr int kCapacity = 8;
  // Registering the same routine twice keeps one entry.
  void add(Routine routine) {
    for (int i = 0; i < count_; ++i)
      if (routines_[i] == routine) return;
    if (count_ < kCapacity) routines_[count_++] = routine;
  }
  void remove(Routine routine) {
    for (int i = 0; i < count_; ++i)
      if (routines_[i] == routine) {
        for (int j = i + 1; j < count_; ++j) routines_[j - 1] = routines_[j];
        --count_;
        return;
      }
  }
  void operator()(Args... args) const {
    for (int i = 0; i < count_; ++i) routines_[i](args...);
  }
  bool empty() const { return count_ == 0; }

 private:
  Routine routines_[kCapacity] = {};
  int count_ = 0;
};

// One routine that answers a question; `fallback` is the answer while none
// is registered.
template <typename Result, typename... Args>
class AnswerHook {
 public:
  using Routine = Result (*)(Args...);
  void set(Routine routine) { routine_ = routine; }
  Result ask(Result fallback, Args... args) const { return routine_ ? routine_(args...) : fallback; }
  bool set_up() const { return routine_ != nullptr; }

 private:
  Routine routine_ = nullptr;
};
