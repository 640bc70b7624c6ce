// What every pool of the library shares: how it poisons the memory it holds
// but has not handed out, how its chunks grow, and how it keeps its own
// pointers into its chunks hidden from the leak checker.
//
// Under the address sanitizer a pool poisons every byte it keeps and has not
// handed out (a block given back, link word included, and the part of a
// chunk not handed out yet), so that an object used after it went is
// reported; and it keeps its pointers into its chunks turned, so that a
// chunk is reachable only through the blocks handed out of it: one whose
// blocks were all lost is reported as a leak. Elsewhere all of this does
// nothing and costs nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define IMODEL_BLOCK_POOL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define IMODEL_BLOCK_POOL_SANITIZED 1
#endif
#endif
#ifdef IMODEL_BLOCK_POOL_SANITIZED
#include <sanitizer/asan_interface.h>
#endif

// Under the address sanitizer, memory a pool holds but has not handed out
// is poisoned, so that an object used after it went is still reported;
// elsewhere these do nothing.
inline void ImodelPoisonBlock([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes)
{
#ifdef IMODEL_BLOCK_POOL_SANITIZED
    ASAN_POISON_MEMORY_REGION(block, bytes);
#endif
}

inline void ImodelUnpoisonBlock([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes)
{
#ifdef IMODEL_BLOCK_POOL_SANITIZED
    ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#endif
}

// The bytes of a pool's next chunk, given the bytes its chunks hold: `first`
// (a few blocks) while it holds little, then a quarter of what it holds, up
// to `largest`. The part not handed out yet then stays small beside what is
// in use (the heap counts it all: a project of two dozen units would
// otherwise pay for a chunk of many more).
constexpr std::size_t ImodelNextChunkBytes(std::size_t held, std::size_t first, std::size_t largest) noexcept
{
    return std::max(first, std::min(held / 4, largest));
}

// A pointer of a pool into its chunks. Under the address sanitizer it is
// kept with its bits turned, so that the leak checker does not take it for
// a reference; elsewhere it is the plain pointer.
template <class T>
class ImodelPoolLink {
public:
    constexpr ImodelPoolLink() noexcept = default;
    ImodelPoolLink(T* pointer) noexcept : m_bits(reinterpret_cast<std::uintptr_t>(pointer) ^ kTurn) {}
    T* get() const noexcept { return reinterpret_cast<T*>(m_bits ^ kTurn); }
    T* operator->() const noexcept { return get(); }
    explicit operator bool() const noexcept { return m_bits != kTurn; }

private:
#ifdef IMODEL_BLOCK_POOL_SANITIZED
    static constexpr std::uintptr_t kTurn = ~std::uintptr_t{0};
#else
    static constexpr std::uintptr_t kTurn = 0;
#endif
    std::uintptr_t m_bits = kTurn;
};

// A block given back holds the link to the next free one.
static_assert(sizeof(ImodelPoolLink<void>) == sizeof(void*) &&
              alignof(ImodelPoolLink<void>) <= alignof(std::max_align_t));
