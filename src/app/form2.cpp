#include "app/form2.h"

#include "app/dialogs.h"

namespace varkel::app {

Form2::Form2(Dialogs& dialogs, QWidget* parent) : QWidget(parent) {
    (void)dialogs;
}

std::optional<QString> Form2::loadReport(const QString& path) {
    (void)path;
    return std::nullopt;
}

} // namespace varkel::app
