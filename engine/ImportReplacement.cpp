#include "ImportReplacement.h"

#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <span>

namespace {

using Address = ElfW(Addr);
using ProgramHeader = ElfW(Phdr);
using DynamicEntry = ElfW(Dyn);
using Symbol = ElfW(Sym);
using RelocationWithAddend = ElfW(Rela);
using Relocation = ElfW(Rel);

// A relocation's symbol and type, packed as the machine's word size packs them.
#if __ELF_NATIVE_CLASS == 64
constexpr auto relocationSymbol(ElfW(Xword) info)
{
    // In 64-bit ELF the symbol index is the high 32 bits of r_info and the type the low 32; the
    // 32-bit forms below use 24 and 8 bits.
    return ELF64_R_SYM(info);
}
constexpr auto relocationType(ElfW(Xword) info)
{
    return ELF64_R_TYPE(info);
}
#else
constexpr auto relocationSymbol(ElfW(Word) info)
{
    return ELF32_R_SYM(info);
}
constexpr auto relocationType(ElfW(Word) info)
{
    return ELF32_R_TYPE(info);
}
#endif

// The relocations that fill a slot with the address of an imported function.
#if defined(__x86_64__)
constexpr unsigned functionSlotTypes[] = {R_X86_64_JUMP_SLOT, R_X86_64_GLOB_DAT};
#elif defined(__aarch64__)
constexpr unsigned functionSlotTypes[] = {R_AARCH64_JUMP_SLOT, R_AARCH64_GLOB_DAT};
#elif defined(__i386__)
constexpr unsigned functionSlotTypes[] = {R_386_JMP_SLOT, R_386_GLOB_DAT};
#else
// On any other machine the list is empty, so isFunctionSlot is always false, no slot is ever
// replaced and isActive stays false.
constexpr unsigned functionSlotTypes[] = {};
#endif

bool isFunctionSlot(unsigned type)
{
    for (const unsigned each : functionSlotTypes) {
        if (type == each)
            return true;
    }
    return false;
}

// Where a library lies in memory, as its program headers describe it.
struct LoadedLibrary
{
    Address base = 0;
    std::span<const ProgramHeader> headers;
};

// A PT_LOAD segment starts at the load base plus p_vaddr and spans p_memsz, so zero-filled space
// past the file contents counts as inside the library too.
bool holds(const LoadedLibrary& library, Address address)
{
    for (const ProgramHeader& header : library.headers) {
        const Address start = library.base + header.p_vaddr;
        if (header.p_type == PT_LOAD && address >= start && address < start + header.p_memsz)
            return true;
    }
    return false;
}

// The callback returns 1 at the first object whose load segments hold the address, which stops the
// walk, and the match is copied out through the Search record; no match gives nullopt.
std::optional<LoadedLibrary> libraryHolding(const void* address)
{
    struct Search
    {
        Address address;
        std::optional<LoadedLibrary> found;
    } search{reinterpret_cast<Address>(address), std::nullopt};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* search = static_cast<Search*>(data);
            const LoadedLibrary library{info->dlpi_addr, {info->dlpi_phdr, info->dlpi_phnum}};
            if (!holds(library, search->address))
                return 0;
            search->found = library;
            return 1;
        },
        &search);
    return search.found;
}

// The dynamic loader turns these entries into addresses in place on most systems, not on all.
Address entryAddress(const LoadedLibrary& library, Address entry)
{
    // An entry below the base is taken as still relative and the base is added. With base
    // 0x7f0000000000, an entry of 0x3e40 gives 0x7f0000003e40, while an entry already above the
    // base comes back unchanged. With a base of 0 nothing is below it, so every entry passes
    // through as it is.
    return entry < library.base ? library.base + entry : entry;
}

// Whether the slot lies in the part that the loader made read-only after relocating it.
bool isInReadOnlyPart(const LoadedLibrary& library, Address slot)
{
    const Address page = static_cast<Address>(sysconf(_SC_PAGESIZE));
    for (const ProgramHeader& header : library.headers) {
        if (header.p_type != PT_GNU_RELRO)
            continue;
        // The loader protects whole pages only, so a last partial page stays writable.
        const Address start = (library.base + header.p_vaddr) & ~(page - 1);
        const Address end = (library.base + header.p_vaddr + header.p_memsz) & ~(page - 1);
        // With 4096-byte pages, a RELRO range from 0x1e40 to 0x3210 above the base protects 0x1000
        // up to 0x3000, so a slot at 0x3100 is treated as writable.
        if (slot >= start && slot < end)
            return true;
    }
    return false;
}

// Index 0 of each span pair holds DT_RELA or DT_REL, and index 1 holds the PLT table in whichever
// form DT_PLTREL names; spans left empty are simply iterated over as nothing.
struct DynamicTables
{
    const Symbol* symbols = nullptr;
    const char* names = nullptr;
    std::span<const RelocationWithAddend> withAddends[2];
    std::span<const Relocation> withoutAddends[2];
};

// If several PT_DYNAMIC headers appear, the last one is used; tags are read up to DT_NULL, and the
// result fails only when the symbol or string table is absent.
std::optional<DynamicTables> dynamicTables(const LoadedLibrary& library)
{
    const DynamicEntry* dynamic = nullptr;
    for (const ProgramHeader& header : library.headers) {
        if (header.p_type == PT_DYNAMIC)
            dynamic = reinterpret_cast<const DynamicEntry*>(library.base + header.p_vaddr);
    }
    if (!dynamic)
        return std::nullopt;

    Address rela = 0, rel = 0, plt = 0;
    std::size_t relaSize = 0, relSize = 0, pltSize = 0;
    // When DT_PLTREL is absent, the PLT table is read as entries with addends.
    ElfW(Sxword) pltKind = DT_RELA;
    DynamicTables tables;
    for (const DynamicEntry* entry = dynamic; entry->d_tag != DT_NULL; ++entry) {
        // This is computed for every tag but used only by the pointer tags; the size tags read
        // d_val from the same union.
        const Address pointer = entryAddress(library, entry->d_un.d_ptr);
        switch (entry->d_tag) {
        case DT_SYMTAB:
            tables.symbols = reinterpret_cast<const Symbol*>(pointer);
            break;
        case DT_STRTAB:
            tables.names = reinterpret_cast<const char*>(pointer);
            break;
        case DT_RELA:
            rela = pointer;
            break;
        case DT_RELASZ:
            relaSize = entry->d_un.d_val;
            break;
        case DT_REL:
            rel = pointer;
            break;
        case DT_RELSZ:
            relSize = entry->d_un.d_val;
            break;
        case DT_JMPREL:
            plt = pointer;
            break;
        case DT_PLTRELSZ:
            pltSize = entry->d_un.d_val;
            break;
        case DT_PLTREL:
            pltKind = static_cast<ElfW(Sxword)>(entry->d_un.d_val);
            break;
        }
    }
    if (!tables.symbols || !tables.names)
        return std::nullopt;
    // Sizes are given in bytes and become entry counts; a DT_RELASZ of 240 on 64-bit, with 24-byte
    // Rela entries, gives 10.
    if (rela)
        tables.withAddends[0]
            = {reinterpret_cast<const RelocationWithAddend*>(rela), relaSize / sizeof(RelocationWithAddend)};
    if (rel)
        tables.withoutAddends[0] = {reinterpret_cast<const Relocation*>(rel), relSize / sizeof(Relocation)};
    if (plt && pltKind == DT_RELA)
        tables.withAddends[1]
            = {reinterpret_cast<const RelocationWithAddend*>(plt), pltSize / sizeof(RelocationWithAddend)};
    if (plt && pltKind == DT_REL)
        tables.withoutAddends[1] = {reinterpret_cast<const Relocation*>(plt), pltSize / sizeof(Relocation)};
    return tables;
}

} // namespace

// If the address lies in no loaded object, or that object lacks the needed dynamic tables, the
// constructor returns without changing anything and isActive reports false.
ImportReplacement::ImportReplacement(const void* insideLibrary, const char* functionName, void* standIn)
{
    const std::optional<LoadedLibrary> library = libraryHolding(insideLibrary);
    if (!library)
        return;
    const std::optional<DynamicTables> tables = dynamicTables(*library);
    if (!tables)
        return;

    // One generic lambda serves both relocation kinds because it reads only r_info and r_offset.
    // The symbol index from r_info indexes the symbol table directly, and the symbol's st_name is
    // an offset into the string table.
    const auto consider = [&](const auto& relocation) {
        const auto info = relocation.r_info;
        if (!isFunctionSlot(relocationType(info)))
            return;
        const Symbol& symbol = tables->symbols[relocationSymbol(info)];
        if (std::strcmp(tables->names + symbol.st_name, functionName) != 0)
            return;
        // r_offset is relative to the load base, which gives the slot's run-time address; its
        // current content is kept so that it can be restored.
        const Address address = library->base + relocation.r_offset;
        Slot slot{
            reinterpret_cast<void**>(address), *reinterpret_cast<void**>(address), isInReadOnlyPart(*library, address)};
        // A slot is recorded only when its write succeeded, so the destructor restores only
        // changed slots. A name that several relocations refer to, such as both a JUMP_SLOT and a
        // GLOB_DAT, has each of those slots replaced.
        if (write(slot, standIn))
            m_slots.push_back(slot);
    };
    for (const auto& relocations : tables->withAddends) {
        for (const auto& relocation : relocations)
            consider(relocation);
    }
    for (const auto& relocations : tables->withoutAddends) {
        for (const auto& relocation : relocations)
            consider(relocation);
    }
}

// Restoring goes through the same write path; if a write fails here, the failure is not reported.
ImportReplacement::~ImportReplacement()
{
    for (const Slot& slot : m_slots)
        write(slot, slot.original);
}

// A writable slot is written directly. A RELRO slot's page is made readable and writable, the slot
// is written, and the page is set back to read-only. If the first mprotect refuses, the slot is
// left as it was and false is returned.
bool ImportReplacement::write(const Slot& slot, void* value)
{
    if (!slot.readOnly) {
        *slot.address = value;
        return true;
    }
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // The slot's address is rounded down to its page; with 4096-byte pages, a slot at
    // 0x7f0000003f08 lies in the page starting at 0x7f0000003000.
    void* page = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(slot.address) & ~(pageSize - 1));
    if (mprotect(page, pageSize, PROT_READ | PROT_WRITE) != 0)
        return false;
    *slot.address = value;
    mprotect(page, pageSize, PROT_READ);
    return true;
}
