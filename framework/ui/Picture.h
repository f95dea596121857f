#pragma once

#include "framework/runtime/Object.h"

#include <QImage>

// A picture read from a file (PNG, or whatever Qt reads).
class Picture : public Object {
public:
    explicit Picture(QImage image);

    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    const QImage& image() const { return m_image; }

private:
    QImage m_image;
};
