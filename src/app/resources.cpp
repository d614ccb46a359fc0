#include "app/resources.h"

#include <QtGlobal>

// Outside any namespace, as the resource initialiser requires.
static void registerPicturesResource() {
    Q_INIT_RESOURCE(pictures);
}

namespace varkel::app {

void registerPictures() {
    registerPicturesResource();
}

} // namespace varkel::app
