#pragma once

#include "framework/ui/RectControl.h"

class Picture;

// A framed panel that may show a picture; controls can be placed inside it.
class ImageWell : public RectControl {
public:
    ImageWell();
    ~ImageWell() override;

    static const ClassRecord& Lookup();
    const PropertyTable* propertyTable() const override;

    Ref<::Picture> Image() const { return m_image; }
    void setImage(Ref<::Picture> picture);

protected:
    QWidget* createWidget() override;
    bool wantsFocus() const override;

private:
    Ref<::Picture> m_image;
};
