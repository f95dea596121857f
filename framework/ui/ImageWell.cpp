#include "framework/ui/ImageWell.h"

#include "framework/runtime/ClassRecord.h"
#include "framework/ui/Picture.h"

#include <QLabel>
#include <QPixmap>

ImageWell::ImageWell() = default;

ImageWell::~ImageWell() = default;

const ClassRecord& ImageWell::Lookup() { return RuntimeClassRecordFor<ImageWell>("ImageWell", RectControl::Lookup()); }

const PropertyTable* ImageWell::propertyTable() const
{
    // An image well's set holds only the properties every control has.
    return RectControl::propertyTable();
}

void ImageWell::setImage(Ref<::Picture> picture)
{
    m_image = std::move(picture);
    if (auto* label = qobject_cast<QLabel*>(widget()))
        label->setPixmap(m_image ? QPixmap::fromImage(m_image->image()) : QPixmap());
}

QWidget* ImageWell::createWidget()
{
    // A sunken frame; the picture, when there is one, sits in its middle.
    auto* label = new QLabel;
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    if (m_image)
        label->setPixmap(QPixmap::fromImage(m_image->image()));
    return label;
}

bool ImageWell::wantsFocus() const { return false; }
