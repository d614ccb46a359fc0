// Reading and writing whole files in the tests.
#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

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

// Points the user's cache folder, and with it the report file, at a fresh temporary folder for
// one test.
class ReportFileInCache : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        saved_ = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home_.filePath("cache")));
        QCoreApplication::setApplicationName("varkel-test");
    }
    void TearDown() override {
        if (saved_.isNull())
            qunsetenv("XDG_CACHE_HOME");
        else
            qputenv("XDG_CACHE_HOME", saved_);
    }

    QString expectedPath() const { return home_.filePath("cache/varkel-test/Varkel.tmp"); }

  private:
    QTemporaryDir home_;
    QByteArray saved_;
};

} // namespace varkel::testing_files
