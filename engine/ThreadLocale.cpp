/*
 * Sets the named locale for this thread only, then restores the previous locale and frees its own.
 */
#include "ThreadLocale.h"

ThreadLocale::ThreadLocale(const char* name)
    : m_locale(newlocale(LC_ALL_MASK, name, nullptr))
{
    if (m_locale)
        m_previous = uselocale(m_locale);
}

ThreadLocale::~ThreadLocale()
{
    if (!m_locale)
        return;
    uselocale(m_previous);
    freelocale(m_locale);
}
