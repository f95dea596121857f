#include "app/fondo.h"

#include "framework/files/FolderItem.h"
#include "framework/runtime/Exceptions.h"

namespace {
bool s_guard = false;
Ref<Picture> s_cache;
}

// The picture is read once, at the first load that succeeds; until then each
// call tries again, so a picture put in place later is still found.
Ref<Picture> fondo()
{
    if (!s_guard) {
        s_guard = true;
        s_cache.reset();
    }
    if (!s_cache) {
        // A resources folder that is not there on disk counts as none: the
        // window simply goes without its backdrop.
        const Ref<FolderItem> resources = GetApplicationBundleResources();
        if (resources && resources->Directory())
            s_cache = Present(resources->Child("fondo.png"), "the picture fondo.png")->OpenAsPicture();
    }
    return s_cache;
}

void ResetFondoCache()
{
    s_guard = false;
    s_cache.reset();
}
