#pragma once
#include <atomic>
#include <cstddef>
#include <memory>

namespace tb::audio {

// A single-producer single-consumer ring of T, lock-free on both sides: the audio callback
// reads what a worker thread wrote without ever waiting. The capacity is fixed at creation;
// nothing allocates afterwards. One slot stays free to tell a full ring from an empty one.
template <typename T>
class SpscRing {
 public:
  explicit SpscRing(size_t capacity) : size_(capacity + 1), data_(new T[capacity + 1]) {}
  SpscRing(const SpscRing&) = delete;
  SpscRing& operator=(const SpscRing&) = delete;

  size_t Capacity() const { return size_ - 1; }

  // Producer side.
  size_t WriteSpace() const {
    size_t w = write_.load(std::memory_order_relaxed);
    size_t r = read_.load(std::memory_order_acquire);
    return (r + size_ - w - 1) % size_;
  }
  size_t Write(const T* items, size_t n) {
    size_t w = write_.load(std::memory_order_relaxed);
    size_t r = read_.load(std::memory_order_acquire);
    size_t space = (r + size_ - w - 1) % size_;
    if (n > space) n = space;
    for (size_t i = 0; i < n; ++i) data_[(w + i) % size_] = items[i];
    write_.store((w + n) % size_, std::memory_order_release);
    return n;
  }

  // Consumer side.
  size_t ReadAvailable() const {
    size_t r = read_.load(std::memory_order_relaxed);
    size_t w = write_.load(std::memory_order_acquire);
    return (w + size_ - r) % size_;
  }
  size_t Read(T* items, size_t n) {
    size_t r = read_.load(std::memory_order_relaxed);
    size_t w = write_.load(std::memory_order_acquire);
    size_t avail = (w + size_ - r) % size_;
    if (n > avail) n = avail;
    for (size_t i = 0; i < n; ++i) items[i] = data_[(r + i) % size_];
    read_.store((r + n) % size_, std::memory_order_release);
    return n;
  }
  // Looks at the oldest item without taking it; false when the ring is empty.
  bool Peek(T* item) const {
    size_t r = read_.load(std::memory_order_relaxed);
    if (r == write_.load(std::memory_order_acquire)) return false;
    *item = data_[r];
    return true;
  }

 private:
  const size_t size_;
  std::unique_ptr<T[]> data_;
  alignas(64) std::atomic<size_t> write_{0};
  alignas(64) std::atomic<size_t> read_{0};
};

}  // namespace tb::audio
