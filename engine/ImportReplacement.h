#pragma once

// Points one function that a loaded library imports from another at a stand-in, for as long
// as the replacement lives, and back again after. Only that library's calls are affected, and
// nothing is exported or set in the environment for it.

#include <cstdint>
#include <vector>

class ImportReplacement
{
public:
    // `insideLibrary` is any address in the importing library, such as one of its functions.
    ImportReplacement(const void* insideLibrary, const char* functionName, void* standIn);
    ~ImportReplacement();
    ImportReplacement(const ImportReplacement&) = delete;
    ImportReplacement& operator=(const ImportReplacement&) = delete;

    // Whether the library imports the function and its calls now reach the stand-in.
    bool isActive() const { return !m_slots.empty(); }

private:
    struct Slot
    {
        void** address = nullptr;
        void* original = nullptr;
        bool readOnly = false;
    };

    static bool write(const Slot& slot, void* value);

    std::vector<Slot> m_slots;
};
