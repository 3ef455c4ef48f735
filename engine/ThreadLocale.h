#pragma once

// Gives the calling thread a locale of its own for as long as this lives, and leaves the
// process's locale, which belongs to the program around the engine, alone.

#include <locale.h>

class ThreadLocale
{
public:
    // Without such a locale on the machine, the thread keeps the process's.
    explicit ThreadLocale(const char* name);
    ~ThreadLocale();
    ThreadLocale(const ThreadLocale&) = delete;
    ThreadLocale& operator=(const ThreadLocale&) = delete;

private:
    locale_t m_locale = nullptr;
    locale_t m_previous = nullptr;
};
