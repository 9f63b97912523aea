// Process-wide instances of the client's managers.
#pragma once

#include <atomic>
#include <mutex>
#include <new>

namespace tovk {

// N = 0: a function-local static, built on first use, destroyed at exit.
// N = 1: static storage behind a pointer; a use after the exit-time
// destruction rebuilds the instance in place and destroys it again at exit.
template <typename T, int N = 0>
class singleton;

template <typename T>
class singleton<T, 0> {
 public:
  static T* Instance() {
    static T instance;
    return &instance;
  }

 protected:
  singleton() = default;
  virtual ~singleton() = default;
};

template <typename T>
class singleton<T, 1> {
 public:
  static T* Instance() {
    T* p = pointer_.load(std::memory_order_acquire);
    if (p) return p;
    std::lock_guard<std::mutex> lock(Lock());
    p = pointer_.load(std::memory_order_relaxed);
    if (!p) {
      if (!destroyed_) {
        static T instance;
        p = &instance;
      } else {
        p = new (Storage()) T();
        std::atexit([] { reinterpret_cast<T*>(Storage())->~T(); });
        destroyed_ = false;
      }
      pointer_.store(p, std::memory_order_release);
    }
    return p;
  }

 protected:
  singleton() = default;
  virtual ~singleton() {
    pointer_.store(nullptr, std::memory_order_release);
    destroyed_ = true;
  }

 private:
  static std::mutex& Lock() {
    static std::mutex* m = new std::mutex();  // never destroyed: usable during exit
    return *m;
  }
  static void* Storage() {
    alignas(T) static unsigned char storage[sizeof(T)];
    return storage;
  }
  static inline std::atomic<T*> pointer_{nullptr};
  static inline bool destroyed_ = false;
};

// Heap form: created with new under a lock on first use, never destroyed.
template <typename T>
class heap_singleton {
 public:
  static T* Instance() {
    T* p = pointer_.load(std::memory_order_acquire);
    if (p) return p;
    std::lock_guard<std::mutex> lock(Lock());
    p = pointer_.load(std::memory_order_relaxed);
    if (!p) {
      p = new T();
      pointer_.store(p, std::memory_order_release);
    }
    return p;
  }

 protected:
  heap_singleton() = default;
  ~heap_singleton() = default;

 private:
  static std::mutex& Lock() {
    static std::mutex* m = new std::mutex();
    return *m;
  }
  static inline std::atomic<T*> pointer_{nullptr};
};

}  // namespace tovk
