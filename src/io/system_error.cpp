#include "io/system_error.h"

#include <cerrno>

namespace varkel::io {

std::string systemErrorText(int error) {
    switch (error) {
    case ENOENT:
        return "文件或文件夹不存在";
    case EACCES:
        return "没有访问权限";
    case EPERM:
        return "不允许这样操作";
    case ENOSPC:
        return "磁盘已满";
    case EDQUOT:
        return "超出磁盘配额";
    case EROFS:
        return "文件系统只读";
    case EIO:
        return "读写设备出错";
    case EISDIR:
        return "是文件夹";
    case ENOTDIR:
        return "路径中有一项不是文件夹";
    case ENAMETOOLONG:
        return "文件名太长";
    case EMFILE:
        return "打开的文件太多";
    case ELOOP:
        return "符号链接层数太多";
    case EXDEV:
        return "不能跨文件系统移动";
    case EBUSY:
        return "设备或文件正忙";
    case EAGAIN:
        return "系统资源暂时不足";
    default:
        return "系统错误 " + std::to_string(error);
    }
}

} // namespace varkel::io
