// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

// Preloaded into the real program: counts the heap blocks that the program's
// own code allocates, itself or through the C++ library, and leaves out what
// the libraries it calls allocate for themselves (SDL 3 allocates for every
// frame it shows). When the program ends, the count goes to the file that
// NEWTON_ALLOCATIONS names.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <link.h>

// glibc's own allocator, which these replacements pass every call on to.
// NOLINTBEGIN(bugprone-reserved-identifier): glibc's names
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t nmemb, size_t size);
extern "C" void* __libc_realloc(void* ptr, size_t size);
// NOLINTEND(bugprone-reserved-identifier)

namespace {

// Where code lies in memory, from one address up to another.
struct Span {
    uintptr_t from = 0;
    uintptr_t to = 0;
};

// The program's code and the C++ library's.
Span program, cxx;
unsigned long counted;

void Spans()
{
    int seen = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            // The first object is the program; libstdc++ is known by name.
            int& seen = *static_cast<int*>(data);
            Span* span = nullptr;
            if (seen++ == 0)
                span = &program;
            else if (std::strstr(info->dlpi_name, "libstdc++") != nullptr)
                span = &cxx;
            for (int i = 0; span != nullptr && i < info->dlpi_phnum; i++) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X) != 0) {
                    span->from = info->dlpi_addr + segment.p_vaddr;
                    span->to = span->from + segment.p_memsz;
                }
            }
            return 0;
        },
        &seen);
}

bool In(const Span& span, const void* address)
{
    const auto a = reinterpret_cast<uintptr_t>(address);
    return a >= span.from && a < span.to;
}

void Count(const void* caller)
{
    if (In(program, caller) || In(cxx, caller))
        __atomic_fetch_add(&counted, 1, __ATOMIC_RELAXED);
}

__attribute__((constructor)) void Start()
{
    Spans();
}

__attribute__((destructor)) void End()
{
    const char* path = std::getenv("NEWTON_ALLOCATIONS");
    FILE* file = path != nullptr ? std::fopen(path, "w") : nullptr;
    if (file == nullptr)
        return;
    std::fprintf(file, "%lu\n", counted);
    std::fclose(file);
}

} // namespace

extern "C" void* malloc(size_t size) noexcept
{
    Count(__builtin_return_address(0));
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t nmemb, size_t size) noexcept
{
    Count(__builtin_return_address(0));
    return __libc_calloc(nmemb, size);
}

extern "C" void* realloc(void* ptr, size_t size) noexcept
{
    Count(__builtin_return_address(0));
    return __libc_realloc(ptr, size);
}
