// The page's way into the core: a few C functions over one Page. A request's bytes are put in
// the module's memory by the script (malloc); each answer stays in the module until the next
// call, for the script to copy out (varkel_answer, varkel_answer_size): the bytes asked for, or
// the error as JSON ({"message", "field", "quantity"}).
#include "web/page.h"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace {

varkel::web::Page page;
std::string answer;
bool answerIsError = false;

std::string_view bytes(const char* data, std::size_t size) {
    return {data, size};
}

void give(std::string text, bool error = false) {
    answer = std::move(text);
    answerIsError = error;
}

void give(varkel::Result<std::string> r) {
    if (r) return give(std::move(*r));
    give(varkel::web::errorJson(r.error()), true);
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* varkel_answer() {
    return answer.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t varkel_answer_size() {
    return answer.size();
}

// Whether the last answer is an error rather than the bytes asked for.
EMSCRIPTEN_KEEPALIVE int varkel_answer_is_error() {
    return answerIsError;
}

EMSCRIPTEN_KEEPALIVE void varkel_tables() {
    give(varkel::web::Page::tables());
}

EMSCRIPTEN_KEEPALIVE void varkel_run(const char* request, std::size_t size) {
    give(page.run(bytes(request, size)));
}

EMSCRIPTEN_KEEPALIVE void varkel_choose_pair(const char* request, std::size_t size) {
    give(page.choosePair(bytes(request, size)));
}

EMSCRIPTEN_KEEPALIVE void varkel_file() {
    give(page.file());
}

EMSCRIPTEN_KEEPALIVE void varkel_book_text() {
    give(page.bookText());
}

EMSCRIPTEN_KEEPALIVE void varkel_book_rtf() {
    give(page.bookRtf());
}

EMSCRIPTEN_KEEPALIVE void varkel_pictures() {
    give(page.pictures());
}

EMSCRIPTEN_KEEPALIVE void varkel_open(const char* file, std::size_t size, const char* name,
                                      std::size_t nameSize) {
    give(page.open(bytes(file, size), std::string(name, nameSize)));
}

EMSCRIPTEN_KEEPALIVE void varkel_save() {
    give(page.save());
}
}
