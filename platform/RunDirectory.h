#pragma once

#include <QString>

namespace platform {

// The directory of the running program's file, without a trailing separator.
QString RunDirectory();

}
