// An allocator for the few big buffers a batch fills at once (the whole
// record file's text in memory): from 2 MiB up it maps the memory itself and
// asks the kernel for huge pages, so filling 18 MB costs a handful of page
// faults instead of thousands. Smaller requests go to the usual allocator.
// Where the kernel gives no huge pages the memory is ordinary, the same.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace novark {

template <typename T>
struct LargePageAllocator {
  using value_type = T;
  static constexpr std::size_t kLeast = 2 * 1024 * 1024;

  LargePageAllocator() = default;
  template <typename U>
  LargePageAllocator(const LargePageAllocator<U>&) {}  // NOLINT(google-explicit-constructor)

  T* allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kLeast) return std::allocator<T>().allocate(n);
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
    ::madvise(p, bytes, MADV_HUGEPAGE);  // a wish: refused, the pages are small
#endif
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kLeast) {
      std::allocator<T>().deallocate(p, n);
    } else {
      ::munmap(p, bytes);
    }
  }
  template <typename U>
  bool operator==(const LargePageAllocator<U>&) const {
    return true;
  }
};

// A block of `bytes` from LargePageAllocator, given back to it.
struct LargeBlockFree {
  std::size_t bytes = 0;
  void operator()(char* p) const { LargePageAllocator<char>().deallocate(p, bytes); }
};
using LargeBlock = std::unique_ptr<char[], LargeBlockFree>;
inline LargeBlock MakeLargeBlock(std::size_t bytes) {
  return LargeBlock(LargePageAllocator<char>().allocate(bytes), LargeBlockFree{bytes});
}

using LargeString = std::basic_string<char, std::char_traits<char>, LargePageAllocator<char>>;
template <typename T>
using LargeVector = std::vector<T, LargePageAllocator<T>>;

}  // namespace novark
