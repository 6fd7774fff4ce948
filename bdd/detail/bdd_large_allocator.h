#pragma once
// Allocator for the engine's large tables (node map slots, operation cache):
// arrays of 2 MB or more are aligned to 2 MB and offered to the kernel for huge
// pages, since their accesses are random and would otherwise miss the TLB.
// allocate_huge_page_block(false) gives the same alignment without the offer,
// for a block that is filled a page at a time and should cost only what is filled.
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace bdd_detail {

constexpr std::size_t huge_page_bytes = std::size_t{2} << 20;  // x86-64 and arm64 huge page

inline void* allocate_huge_page_block(std::size_t bytes, bool huge_pages) {
  const std::size_t rounded = (bytes + huge_page_bytes - 1) / huge_page_bytes * huge_page_bytes;
  void* p = std::aligned_alloc(huge_page_bytes, rounded);
  if (p == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // A hint: without huge pages all still works.
  madvise(p, rounded, huge_pages ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
#else
  (void)huge_pages;
#endif
  return p;
}

template <class T>
struct large_allocator {
  using value_type = T;
  large_allocator() = default;
  template <class U>
  large_allocator(const large_allocator<U>&) {}

  T* allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < huge_page_bytes) return static_cast<T*>(::operator new(bytes));
    return static_cast<T*>(allocate_huge_page_block(bytes, true));
  }
  void deallocate(T* p, std::size_t n) {
    if (n * sizeof(T) < huge_page_bytes) ::operator delete(p);
    else std::free(p);
  }
  template <class U>
  bool operator==(const large_allocator<U>&) const { return true; }
  template <class U>
  bool operator!=(const large_allocator<U>&) const { return false; }
};

}  // namespace bdd_detail
