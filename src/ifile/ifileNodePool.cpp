#include "src/ifile/ifileNodePool.h"

#include <algorithm>
#include <new>

namespace {

// Chunks grow from a few nodes (the small maps of a removal) to this size;
// larger blocks would have the allocator sort its free lists when given back.
constexpr std::size_t kLargestNodeChunk = 32 * 1024;
constexpr std::size_t kFirstChunkNodes = 8;

}  // namespace

ifileNodePool::~ifileNodePool()
{
    for (Class& each : m_classes) Empty(each);
}

ifileNodePool::Class& ifileNodePool::ClassOf(std::size_t size)
{
    constexpr std::size_t align = alignof(std::max_align_t);
    size = std::max((size + align - 1) / align * align, sizeof(Free));
    for (Class& each : m_classes)
        if (each.size == size) return each;
    m_classes.emplace_back();
    m_classes.back().size = size;
    return m_classes.back();
}

void* ifileNodePool::Take(std::size_t size)
{
    Class& of = ClassOf(size);
    if (Free* block = of.free.get()) {
        // The link word is read while the node is still the pool's.
        ImodelUnpoisonBlock(block, of.size);
        of.free = block->next;
        ++of.live;
        return block;
    }
    if (of.next.get() == of.end.get()) {
        const std::size_t bytes = ImodelNextChunkBytes(of.heldBytes, kFirstChunkNodes * of.size, kLargestNodeChunk);
        // Room first: a chunk is never held by nothing.
        if (of.chunks.size() == of.chunks.capacity()) of.chunks.reserve(std::max<std::size_t>(8, 2 * of.chunks.size()));
        std::byte* const chunk = static_cast<std::byte*>(::operator new(bytes));
        of.chunks.push_back({chunk, bytes});
        of.heldBytes += bytes;
        of.next = chunk;
        of.end = chunk + bytes / of.size * of.size;
        ImodelPoisonBlock(chunk, bytes);
    }
    std::byte* const block = of.next.get();
    of.next = block + of.size;
    ImodelUnpoisonBlock(block, of.size);
    ++of.live;
    return block;
}

void ifileNodePool::Give(void* block, std::size_t size)
{
    Class& of = ClassOf(size);
    if (--of.live == 0) {
        // The last node of the size: its chunks go back whole.
        Empty(of);
        return;
    }
    of.free = new (block) Free{of.free};
    ImodelPoisonBlock(block, of.size);
}

void ifileNodePool::Empty(Class& of)
{
    for (const Class::Chunk& chunk : of.chunks) {
        ImodelUnpoisonBlock(chunk.memory.get(), chunk.bytes);
        ::operator delete(chunk.memory.get());
    }
    of.chunks.clear();
    of.free = nullptr;
    of.next = of.end = nullptr;
    of.heldBytes = 0;
}

std::size_t ifileNodePool::Live() const
{
    std::size_t live = 0;
    for (const Class& each : m_classes) live += each.live;
    return live;
}
