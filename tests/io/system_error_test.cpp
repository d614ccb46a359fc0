#include "io/system_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace varkel::io {
namespace {

TEST(SystemErrorText, EachCommonErrnoHasItsOwnChineseText) {
    const struct {
        int error;
        const char* text;
    } cases[] = {
        {ENOENT, "文件或文件夹不存在"},
        {EACCES, "没有访问权限"},
        {EPERM, "不允许这样操作"},
        {ENOSPC, "磁盘已满"},
        {EDQUOT, "超出磁盘配额"},
        {EROFS, "文件系统只读"},
        {EIO, "读写设备出错"},
        {EISDIR, "是文件夹"},
        {ENOTDIR, "路径中有一项不是文件夹"},
        {ENAMETOOLONG, "文件名太长"},
        {EMFILE, "打开的文件太多"},
        {ELOOP, "符号链接层数太多"},
        {EXDEV, "不能跨文件系统移动"},
        {EBUSY, "设备或文件正忙"},
        {EAGAIN, "系统资源暂时不足"},
        {ENOTCONN, "系统错误 107"},
        {0, "系统错误 0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(systemErrorText(c.error), c.text) << c.error;
}

} // namespace
} // namespace varkel::io
