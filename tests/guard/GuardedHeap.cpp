// Every operator new of this program gets pages of its own whose end touches an unreadable
// page, so a read one byte past any block faults at once. The XML library is not built with
// the sanitizers, so this is what shows its reads past the buffers it is given. The program
// interposes the global operators, which also serve the shared libraries it loads.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace {

struct BlockHeader {
    void* mapping;
    size_t length;
};

size_t PageSize()
{
    static const size_t size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

// The strictest alignment an object of this size can need: a type's size is a multiple of
// its alignment, so the block may end exactly at the guard page.
size_t AlignmentFor(size_t size)
{
    size_t alignment = 1;
    while (alignment < alignof(std::max_align_t) && size % (alignment * 2) == 0 && size != 0)
        alignment *= 2;
    return size == 0 ? alignof(std::max_align_t) : alignment;
}

void* Allocate(size_t size)
{
    const size_t page = PageSize();
    const size_t needed = size + sizeof(BlockHeader) + alignof(std::max_align_t);
    const size_t data_pages = (needed + page - 1) / page;
    const size_t length = (data_pages + 1) * page;
    void* mapping = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        return nullptr;
    auto* guard = static_cast<unsigned char*>(mapping) + data_pages * page;
    if (mprotect(guard, page, PROT_NONE) != 0) {
        munmap(mapping, length);
        return nullptr;
    }
    const uintptr_t end = reinterpret_cast<uintptr_t>(guard);
    const uintptr_t start = (end - size) & ~(static_cast<uintptr_t>(AlignmentFor(size)) - 1);
    auto* header = reinterpret_cast<BlockHeader*>(start - sizeof(BlockHeader));
    const BlockHeader record{mapping, length};
    std::memcpy(header, &record, sizeof record);
    return reinterpret_cast<void*>(start);
}

void Release(void* block) noexcept
{
    if (block == nullptr)
        return;
    BlockHeader header;
    std::memcpy(&header, static_cast<unsigned char*>(block) - sizeof(BlockHeader), sizeof header);
    munmap(header.mapping, header.length);
}

void* AllocateOrThrow(size_t size)
{
    void* block = Allocate(size);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

} // namespace

void* operator new(size_t size) { return AllocateOrThrow(size); }
void* operator new[](size_t size) { return AllocateOrThrow(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, size_t) noexcept { Release(block); }
void operator delete[](void* block, size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }
