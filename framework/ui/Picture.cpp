#include "framework/ui/Picture.h"

#include "framework/files/FolderItem.h"
#include "framework/ui/Ui_p.h"

#include <QImageReader>

Picture::Picture(QImage image)
    : m_image(std::move(image))
{
}

Ref<Picture> FolderItem::OpenAsPicture()
{
    // A missing or unreadable file, or one that is no picture, yields none:
    // the caller goes on without a picture. Only an existing file is handed
    // to the reader, which would otherwise try the name with every image
    // suffix it knows and load each image plug-in on the way.
    if (!Exists() || Directory())
        return nullptr;
    QImageReader reader(ui_detail::toQString(NativePath()));
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    return std::make_shared<Picture>(std::move(image));
}
