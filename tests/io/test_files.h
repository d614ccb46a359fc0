// Reading and writing whole files in the tests.
#pragma once

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace varkel::testing_files {

inline std::string readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll().toStdString();
}

inline void put(const QString& path, const std::string& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
}

} // namespace varkel::testing_files
