/*
 * Death tests for FatalError and AllocationFailed. Each must write its message to stderr under a
 * fixed heading and exit with code 255. A routine registered with atexit must leave no mark, which
 * shows the process ends without running exit handlers.
 */
#include "FatalError.h"

#include <cstdio>
#include <cstdlib>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

constexpr const char* ExitRoutineMark = "exit routine ran";

void MarkExitRoutine()
{
    std::fputs(ExitRoutineMark, stderr);
}

TEST(FatalErrorDeathTest, WritesTheMessageAndEndsWithoutExitRoutines)
{
    EXPECT_EXIT(
        {
            std::atexit(MarkExitRoutine);
            FatalError(QStringLiteral("找不到函数 QTTSInit"));
        },
        ::testing::ExitedWithCode(255),
        AllOf(HasSubstr("运行时出错!\n\n错误信息：找不到函数 QTTSInit"), Not(HasSubstr(ExitRoutineMark))));
}

TEST(AllocationFailedDeathTest, NamesTheBytesAskedFor)
{
    // The requested byte count appears in the message in decimal.
    EXPECT_EXIT(
        AllocationFailed(123456), ::testing::ExitedWithCode(255), "运行时出错!\n\n错误信息：分配 123456 字节内存失败!");
}

}
