// ImportReplacement on the import probes: small libraries that call the provider's function
// through each kind of slot the linker makes for it, so every way of writing a slot and
// putting it back is exercised, not only the one Debian's libespeak-ng needs.

#include "ImportReplacement.h"

#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Call = const char* (*)();

constexpr const char* importedName = "import_probe_name";

const char* standIn()
{
    return "stand-in";
}

void* const standInAddress = reinterpret_cast<void*>(&standIn);

struct Probe
{
    const char* name;
    const char* path;
    // Whether the loader leaves the probe's slot in the part it makes read-only.
    bool slotReadOnly;
};

const Probe probes[] = {
    {"LazyPlt", IMPORT_PROBE_LAZY, false},
    {"PltBoundAtLoad", IMPORT_PROBE_NOW, true},
    {"GotWithoutPlt", IMPORT_PROBE_NOPLT, true},
    {"GotWithoutPltBoundAtLoad", IMPORT_PROBE_NOPLT_NOW, true},
};

struct Mapping
{
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    std::string protection;
    std::string path;
};

std::vector<Mapping> mappingsOf(const std::string& file)
{
    std::vector<Mapping> found;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        Mapping mapping;
        char dash = 0;
        std::string offset, device, inode;
        std::istringstream fields(line);
        fields >> std::hex >> mapping.start >> dash >> mapping.end >> mapping.protection >> offset >> device >> inode
            >> mapping.path;
        if (mapping.path == file)
            found.push_back(mapping);
    }
    return found;
}

// Each page of the file's mappings with its protection, page by page so that a mapping split
// and joined again by mprotect compares equal.
std::map<std::uintptr_t, std::string> pageProtections(const std::string& file)
{
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    std::map<std::uintptr_t, std::string> pages;
    for (const Mapping& mapping : mappingsOf(file)) {
        for (std::uintptr_t address = mapping.start; address < mapping.end; address += page)
            pages[address] = mapping.protection;
    }
    return pages;
}

// The word of the file's readable pages that holds `value`. Read past the sanitizer, which
// would take the probe's own data for overflowing reads.
__attribute__((no_sanitize("address"))) void* const* wordHolding(const std::string& file, const void* value)
{
    for (const Mapping& mapping : mappingsOf(file)) {
        if (mapping.protection[0] != 'r')
            continue;
        for (auto word = reinterpret_cast<void* const*>(mapping.start);
             word < reinterpret_cast<void* const*>(mapping.end);
             ++word) {
            if (*word == value)
                return word;
        }
    }
    return nullptr;
}

bool isWritable(const std::string& file, const void* address)
{
    const auto where = reinterpret_cast<std::uintptr_t>(address);
    for (const Mapping& mapping : mappingsOf(file)) {
        if (where >= mapping.start && where < mapping.end)
            return mapping.protection[1] == 'w';
    }
    ADD_FAILURE() << "no mapping of " << file << " holds " << address;
    return false;
}

class ImportReplacementTest : public ::testing::TestWithParam<Probe>
{
protected:
    void SetUp() override
    {
        // Never closed, so a lazy slot stays as the calls before left it.
        void* library = dlopen(GetParam().path, RTLD_LAZY | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        call = reinterpret_cast<Call>(dlsym(library, "import_probe_call"));
        ASSERT_NE(call, nullptr) << dlerror();
        char resolved[PATH_MAX];
        ASSERT_NE(realpath(GetParam().path, resolved), nullptr);
        file = resolved;
    }

    Call call = nullptr;
    std::string file;
};

// ctest runs each test in a process of its own, so the first round meets a lazy slot not yet
// bound, as libespeak-ng's is when the engine starts; the second meets it bound.
TEST_P(ImportReplacementTest, CallsReachTheStandInOnlyWhileTheReplacementLives)
{
    const auto pagesAsLoaded = pageProtections(file);
    ASSERT_FALSE(pagesAsLoaded.empty());
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        {
            const ImportReplacement replacement(reinterpret_cast<const void*>(call), importedName, standInAddress);
            ASSERT_TRUE(replacement.isActive());
            EXPECT_STREQ(call(), "stand-in");
            void* const* slot = wordHolding(file, standInAddress);
            ASSERT_NE(slot, nullptr);
            EXPECT_EQ(isWritable(file, slot), !GetParam().slotReadOnly);
            EXPECT_EQ(pageProtections(file), pagesAsLoaded);
        }
        EXPECT_STREQ(call(), "provider");
        EXPECT_EQ(wordHolding(file, standInAddress), nullptr);
        EXPECT_EQ(pageProtections(file), pagesAsLoaded);
    }
}

TEST_P(ImportReplacementTest, DoesNothingWhereTheFunctionIsNotImported)
{
    const int notInAnyLibrary = 0;
    const struct
    {
        const void* insideLibrary;
        const char* name;
    } cases[] = {
        {reinterpret_cast<const void*>(call), "import_probe_nam"},
        {reinterpret_cast<const void*>(call), "import_probe_name_"},
        {reinterpret_cast<const void*>(call), "import_probe_call"}, // defined there, not imported
        {reinterpret_cast<const void*>(call), ""},
        {&notInAnyLibrary, importedName},
    };
    const auto pagesAsLoaded = pageProtections(file);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const ImportReplacement replacement(each.insideLibrary, each.name, standInAddress);
        EXPECT_FALSE(replacement.isActive());
        EXPECT_STREQ(call(), "provider");
        EXPECT_EQ(wordHolding(file, standInAddress), nullptr);
        EXPECT_EQ(pageProtections(file), pagesAsLoaded);
    }
}

INSTANTIATE_TEST_SUITE_P(Probes, ImportReplacementTest, ::testing::ValuesIn(probes),
                         [](const ::testing::TestParamInfo<Probe>& info) { return std::string(info.param.name); });

} // namespace
