// The values of one group of signals in one step of a run (0, 1 or the free value): a
// vector of bytes that holds up to 16 values in itself and only longer groups on the heap.
// A witness run can be as long as the circuit has states, and most circuits' groups are
// short, so a step then costs no allocation. It reads and converts like a
// std::vector<std::int8_t>.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

class trace_values {
 public:
  using value_type = std::int8_t;
  using size_type = std::size_t;
  using iterator = std::int8_t*;
  using const_iterator = const std::int8_t*;
  using reference = std::int8_t&;
  using const_reference = const std::int8_t&;

  trace_values() = default;
  trace_values(std::initializer_list<std::int8_t> values) { copy_from(values.begin(), values.size()); }
  // Converts from and to a vector both ways, implicitly, so that it reads like one.
  trace_values(const std::vector<std::int8_t>& values) { copy_from(values.data(), values.size()); }
  trace_values(const trace_values& other) { copy_from(other.data(), other.size()); }
  trace_values(trace_values&& other) noexcept { take(other); }
  trace_values& operator=(const trace_values& other) {
    if (this != &other) copy_from(other.data(), other.size());
    return *this;
  }
  trace_values& operator=(trace_values&& other) noexcept {
    if (this != &other) {
      release();
      take(other);
    }
    return *this;
  }
  ~trace_values() { release(); }

  operator std::vector<std::int8_t>() const { return {begin(), end()}; }

  size_type size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::int8_t* data() { return on_heap() ? heap_ : inline_; }
  const std::int8_t* data() const { return on_heap() ? heap_ : inline_; }
  iterator begin() { return data(); }
  iterator end() { return data() + size_; }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + size_; }
  std::int8_t& operator[](size_type k) { return data()[k]; }
  const std::int8_t& operator[](size_type k) const { return data()[k]; }
  std::int8_t& back() { return data()[size_ - 1]; }
  const std::int8_t& back() const { return data()[size_ - 1]; }

  void clear() { size_ = 0; }
  void reserve(size_type n) {
    if (n <= capacity_) return;
    auto* grown = new std::int8_t[n];
    std::memcpy(grown, data(), size_);
    if (on_heap()) delete[] heap_;
    heap_ = grown;
    capacity_ = static_cast<std::uint32_t>(n);
  }
  void assign(size_type n, std::int8_t value) {
    clear();
    resize(n, value);
  }
  void resize(size_type n, std::int8_t value = 0) {
    reserve(n);
    if (n > size_) std::fill(data() + size_, data() + n, value);
    size_ = static_cast<std::uint32_t>(n);
  }
  void push_back(std::int8_t value) {
    if (size_ == capacity_) reserve(2 * static_cast<size_type>(capacity_));
    data()[size_++] = value;
  }

  friend bool operator==(const trace_values& a, const trace_values& b) {
    return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
  }
  friend bool operator!=(const trace_values& a, const trace_values& b) { return !(a == b); }

 private:
  static constexpr std::uint32_t inline_capacity = 16;

  bool on_heap() const { return capacity_ > inline_capacity; }
  void release() {
    if (on_heap()) delete[] heap_;
    capacity_ = inline_capacity;
    size_ = 0;
  }
  void copy_from(const std::int8_t* values, size_type n) {
    clear();
    reserve(n);
    if (n > 0) std::memcpy(data(), values, n);
    size_ = static_cast<std::uint32_t>(n);
  }
  // Takes other's values and leaves it empty; this holds nothing on the heap.
  void take(trace_values& other) {
    if (other.on_heap()) {
      heap_ = other.heap_;
      capacity_ = other.capacity_;
    } else {
      std::memcpy(inline_, other.inline_, other.size_);
    }
    size_ = other.size_;
    other.capacity_ = inline_capacity;
    other.size_ = 0;
  }

  union {
    std::int8_t inline_[inline_capacity];
    std::int8_t* heap_;
  };
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = inline_capacity;
};
