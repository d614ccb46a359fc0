// Qt's own texts in Chinese: the buttons of the message boxes and the file and printer dialogs.
#pragma once

namespace varkel::app {

// Loads Qt's Chinese translation and makes Chinese the default locale, whatever the system's
// locale: the program's own texts are Chinese only, so a machine set to English or C must not
// show English dialogs. Call once at start, after the application object is made and before
// any dialog. False when the translation is not installed (Qt's texts then stay English).
bool installChineseQtTexts();

} // namespace varkel::app
