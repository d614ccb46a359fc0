// The RTF the results window saves for a pool, for the page's tests to hold the page's download
// against: the fields, settings and project texts as NAME=TEXT, --design for section 六, and
// --date TEXT for the closing line.
#include "calc/fields.h"
#include "design/settings.h"
#include "io/project.h"
#include "io/rtf.h"
#include "run/run.h"

#include <cstdio>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    using namespace varkel;
    Fields fields;
    RunOptions options;
    io::ProjectTexts project;
    std::string date;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--design") {
            options.sectionSix = true;
            continue;
        }
        if (arg == "--date" && i + 1 < argc) {
            date = argv[++i];
            continue;
        }
        const auto eq = arg.find('=');
        const std::string_view name = arg.substr(0, eq);
        const std::string text(eq == std::string_view::npos ? "" : arg.substr(eq + 1));
        if (const FieldInfo* f = findField(name))
            fields.*f->text = text;
        else if (const design::SettingInfo* s = design::findSetting(name))
            options.settings.*s->text = text;
        else if (const io::ProjectText* p = io::findProjectText(name))
            project.*p->member = text;
        else {
            std::fprintf(stderr, "unknown argument %s\n", argv[i]);
            return 64;
        }
    }
    const RunResult run = runCalculation(fields, date, options);
    if (!run) {
        std::fprintf(stderr, "%s\n", run.error().message.c_str());
        return 2;
    }
    const std::string rtf = io::bookRtf(*run, project);
    return std::fwrite(rtf.data(), 1, rtf.size(), stdout) == rtf.size() ? 0 : 1;
}
