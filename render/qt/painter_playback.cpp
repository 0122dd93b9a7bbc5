// Playback of a recording onto a QPainter.
#include "render/qt/painter_playback.h"

#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QString>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "render/pen_dashes.h"
#include "render/qt/qt_font.h"
#include "render/qt/qt_text.h"

namespace kelvaro {
namespace {

QColor toQColor(ColorRef c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

// Dash patterns of thin pens, in pixels of the reference device (on, off, ...).
QVector<qreal> dashPattern(PenStyle style) {
    QVector<qreal> pattern;
    for (double v : thinPenDashes(style)) pattern.append(v);
    return pattern;
}

class Player {
public:
    Player(QPainter& painter, const Recording& recording, const QRectF& target, double devicePixel)
        : painter_(painter), recording_(recording), pixel_(devicePixel > 0 && devicePixel < 32000 ? devicePixel : 1.0) {
        std::int32_t wx, wy, ww, wh, vx, vy, vw, vh;
        recording.windowArea(wx, wy, ww, wh);
        recording.viewportArea(vx, vy, vw, vh);
        if (ww == 0) ww = 1;
        if (wh == 0) wh = 1;
        scaleX_ = target.width() / ww;
        scaleY_ = target.height() / wh;
        offsetX_ = target.left() - wx * scaleX_;
        offsetY_ = target.top() - wy * scaleY_;
        // Logical units per pixel of the reference device: the unit of the dash patterns.
        double logicalPerRefPixel =
            recording.viewport.extentSet && vw != 0 ? std::abs(static_cast<double>(ww) / vw) : 1.0;
        refPixel_ = std::abs(scaleX_) * logicalPerRefPixel;
        defaultFontHeight_ = 16.0 * logicalPerRefPixel;
        snapToPixels_ = pixel_ == 1.0 && !painter.testRenderHint(QPainter::Antialiasing) &&
                        painter.transform().type() == QTransform::TxNone && painter.paintEngine() &&
                        painter.paintEngine()->type() == QPaintEngine::Raster;
        if (snapToPixels_ && painter.device() && painter.device()->devType() == QInternal::Image &&
            painter.deviceTransform().type() == QTransform::TxNone && !painter.hasClipping() &&
            painter.compositionMode() == QPainter::CompositionMode_SourceOver && painter.opacity() == 1.0) {
            QImage* image = static_cast<QImage*>(painter.device());
            if ((image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32_Premultiplied) &&
                image->devicePixelRatio() == 1.0) {
                image_ = image;
                imageBits_ = image->bits();
                imageStride_ = image->bytesPerLine();
            }
        }
    }

    void play() {
        setPen(findStock(StockObject::BlackPen));
        setBrush(findStock(StockObject::WhiteBrush));
        for (const DrawRecord& r : recording_.records) {
            if (r.op != OpCode::LineTo) flushLine();
            switch (r.op) {
            case OpCode::SelectObject: select(r.a); break;
            case OpCode::MoveTo:
                posX_ = r.a;
                posY_ = r.b;
                break;
            case OpCode::LineTo:
                if (line_.isEmpty()) line_.append(map(posX_, posY_));
                line_.append(map(r.a, r.b));
                posX_ = r.a;
                posY_ = r.b;
                break;
            case OpCode::Rectangle: rectangle(r.a, r.b, r.c, r.d); break;
            case OpCode::Ellipse: ellipse(r.a, r.b, r.c, r.d); break;
            case OpCode::TextOut:
                if (r.c >= 0 && static_cast<std::size_t>(r.c) < recording_.texts.size())
                    textOut(r.a, r.b, recording_.texts[static_cast<std::size_t>(r.c)]);
                break;
            default: break;  // mapping, creation and deletion change nothing we draw with
            }
        }
        flushLine();
    }

private:
    QPointF map(double x, double y) const { return QPointF(offsetX_ + x * scaleX_, offsetY_ + y * scaleY_); }

    bool validHandle(ObjectHandle h) const { return h > 0 && static_cast<std::size_t>(h) <= recording_.objects.size(); }

    ObjectHandle findStock(StockObject id) const {
        for (std::size_t i = 0; i < recording_.objects.size(); ++i)
            if (recording_.objects[i].stock && recording_.objects[i].stockId == id)
                return static_cast<ObjectHandle>(i + 1);
        return 0;
    }

    void select(ObjectHandle h) {
        if (!validHandle(h)) return;
        switch (recording_.object(h).kind) {
        case ObjectKind::Pen: setPen(h); break;
        case ObjectKind::Brush: setBrush(h); break;
        case ObjectKind::Font: font_ = h; break;
        }
    }

    // The selected pen and brush are kept by value: every shape and line asks for them.
    void setPen(ObjectHandle h) {
        pen_ = h;
        // Without one, the black pen of a fresh device context.
        penDef_ = validHandle(h) ? recording_.object(h).pen : PenDef{PenStyle::Solid, 0, 0};
    }

    void setBrush(ObjectHandle h) {
        brush_ = h;
        brushDef_ = validHandle(h) ? recording_.object(h).brush : BrushDef{BrushStyle::Solid, rgbColor(255, 255, 255)};
    }

    const PenDef& currentPen() const { return penDef_; }
    const BrushDef& currentBrush() const { return brushDef_; }

    // Qt pen of a GDI pen, or Qt::NoPen.
    QPen qtPen(const PenDef& def) const {
        if (def.style == PenStyle::Null) return QPen(Qt::NoPen);
        // Widths 0 and 1 are the thinnest line, one pixel at any scale; wider ones are logical
        // units, never below a pixel. QPen takes widths below 32768; no drawing needs more.
        bool thin = def.width <= 1;
        double width = thin ? pixel_ : std::clamp(def.width * std::abs(scaleX_), std::min(pixel_, 32000.0), 32000.0);
        QPen pen(toQColor(def.color));
        pen.setWidthF(width);
        if (thin) {
            pen.setCapStyle(Qt::FlatCap);
            pen.setJoinStyle(Qt::MiterJoin);
            QVector<qreal> pattern = dashPattern(def.style);
            if (!pattern.isEmpty()) {
                for (qreal& v : pattern) v = std::max(v * refPixel_, pixel_) / width;
                pen.setDashPattern(pattern);
            }
        } else {
            // Wide pens are always solid, with the round ends and joins of a geometric pen.
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
        }
        return pen;
    }

    // Pens are built once per object and set on the painter only when they change. Objects that
    // give the same Qt pen share one slot: a series' solid line pen and its markers' outline pen
    // are the same pen, and a large page alternates between them for every point.
    int penSlotFor(ObjectHandle h) {
        if (h == lastPenHandle_) return lastPenSlot_;
        lastPenHandle_ = h;
        lastPenSlot_ = penSlotOf(h);
        return lastPenSlot_;
    }

    int penSlotOf(ObjectHandle h) {
        std::size_t i = validHandle(h) ? static_cast<std::size_t>(h) : 0;
        if (penSlots_.size() <= i) penSlots_.resize(recording_.objects.size() + 1, -1);
        if (penSlots_[i] < 0) {
            QPen pen = qtPen(i == 0 ? PenDef{PenStyle::Solid, 0, 0} : recording_.objects[i - 1].pen);
            auto same = std::find(pens_.begin(), pens_.end(), pen);
            penSlots_[i] = static_cast<int>(same - pens_.begin());
            if (same == pens_.end()) pens_.push_back(pen);
        }
        return penSlots_[i];
    }

    void applyPen() {
        int slot = penSlotFor(pen_);
        if (appliedPen_ == slot) return;
        painter_.setPen(pens_[static_cast<std::size_t>(slot)]);
        appliedPen_ = slot;
    }

    // Sets the current brush, or none; returns false for the null brush.
    bool applyBrush(bool fill) {
        BrushDef brush = currentBrush();
        ObjectHandle wanted = fill && brush.style != BrushStyle::Null ? brush_ : kNoBrush;
        if (appliedBrush_ != wanted) {
            if (wanted == kNoBrush) painter_.setBrush(Qt::NoBrush);
            else painter_.setBrush(toQColor(brush.color));
            appliedBrush_ = wanted;
        }
        return wanted != kNoBrush;
    }

    bool penIsNull() const { return currentPen().style == PenStyle::Null; }

    void flushLine() {
        if (line_.isEmpty()) return;
        if (line_.size() >= 2 && !penIsNull()) {
            // A polyline is never filled: the brush can stay as the markers left it.
            applyPen();
            painter_.drawPolyline(line_);
        }
        line_.clear();
    }

    // The device rectangle of a GDI rectangle; right and bottom are exclusive, as in GDI.
    QRectF deviceRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) const {
        // QRectF(corner, corner).normalized(), without the call into the library.
        const QPointF a = map(left, top), b = map(right, bottom);
        double x = a.x(), y = a.y(), w = b.x() - a.x(), h = b.y() - a.y();
        if (w < 0) {
            x += w;
            w = -w;
        }
        if (h < 0) {
            y += h;
            h = -h;
        }
        return QRectF(x, y, w, h);
    }

    // The outline runs through the outermost pixels of the covered area, so that the right and
    // bottom edges stay inside it as GDI draws them.
    QRectF outlineRect(const QRectF& area) const {
        const double h = pixel_ / 2;
        QRectF r = area.adjusted(h, h, -h, -h);
        if (r.width() < 0) r.setWidth(0);
        if (r.height() < 0) r.setHeight(0);
        return r;
    }

    void rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
        QRectF area = deviceRect(left, top, right, bottom);
        const BrushDef& brush = currentBrush();
        if (brush.style != BrushStyle::Null) painter_.fillRect(area, toQColor(brush.color));
        if (penIsNull()) return;
        applyPen();
        applyBrush(false);
        painter_.drawRect(outlineRect(area));
    }

    void ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
        bool filled = applyBrush(true);
        if (penIsNull() && !filled) return;
        applyPen();
        QRectF area = deviceRect(left, top, right, bottom);
        if (snapToPixels_) {
            // GDI places shapes on whole device pixels; so does the raster engine's fast ellipse.
            int l = qRound(area.left()), t = qRound(area.top());
            int r = qRound(area.right()), b = qRound(area.bottom());
            if (r - l >= 2 && b - t >= 2) {
                stampEllipse(l, t, r - l, b - t, filled);
                return;
            }
        }
        painter_.drawEllipse(outlineRect(area));
    }

    // A page of markers repeats a few shapes many thousand times: each (size, pen, brush) is
    // drawn once with the raster engine's own ellipse into a transparent image and then placed
    // at whole-pixel positions. Aliased pixels are either covered or not, so the stamp gives the
    // very pixels that drawing each ellipse would.
    struct StampKey {
        int width, height, pen;
        ColorRef brush;
        bool filled;
        auto fields() const { return std::tie(width, height, pen, brush, filled); }
        bool operator<(const StampKey& o) const { return fields() < o.fields(); }
        bool operator==(const StampKey& o) const { return fields() == o.fields(); }
    };
    // A stamp's covered pixels as runs along its rows, when every pixel is either covered or
    // left alone: onto a plain image, placing it is then a copy into the image's rows, without
    // the paint engine's work for each image.
    struct StampRun {
        int dy, dx, length, first;  // first: index into Stamp::pixels
    };
    struct Stamp {
        QImage image;
        bool opaque = true;
        std::vector<StampRun> runs;
        std::vector<QRgb> pixels;
    };
    static constexpr int kStampMargin = 2;  // room for the pen beyond the ellipse's rectangle
    static constexpr int kLargestStamp = 256;

    static Stamp stampOf(QImage image) {
        Stamp stamp;
        for (int y = 0; y < image.height() && stamp.opaque; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int alpha = qAlpha(line[x]);
                if (alpha == 0) continue;
                if (alpha != 255) {
                    stamp.opaque = false;
                    break;
                }
                if (x == 0 || qAlpha(line[x - 1]) != 255)
                    stamp.runs.push_back(StampRun{y, x, 0, static_cast<int>(stamp.pixels.size())});
                stamp.pixels.push_back(line[x]);
                ++stamp.runs.back().length;
            }
        }
        stamp.image = std::move(image);
        return stamp;
    }

    // Copies an opaque stamp's runs into the image, cut at its edges.
    void placeStamp(const Stamp& stamp, int left, int top) const {
        const int width = image_->width(), height = image_->height();
        for (const StampRun& run : stamp.runs) {
            const int y = top + run.dy;
            if (y < 0 || y >= height) continue;
            const int x0 = left + run.dx;
            const int from = std::max(x0, 0), to = std::min(x0 + run.length, width);
            if (from >= to) continue;
            QRgb* line = reinterpret_cast<QRgb*>(imageBits_ + y * imageStride_);
            // A run is a few pixels: a plain loop, where the library's copy for such sizes cost
            // a third of the largest page's time.
            const QRgb* source = stamp.pixels.data() + run.first + (from - x0);
            for (int x = from; x < to; ++x) line[x] = *source++;
        }
    }

    void stampEllipse(int left, int top, int width, int height, bool filled) {
        if (width > kLargestStamp || height > kLargestStamp) {
            painter_.drawEllipse(QRect(left, top, width - 1, height - 1));
            return;
        }
        const int penSlot = penIsNull() ? -1 : penSlotFor(pen_);
        const StampKey key{width, height, penSlot, filled ? currentBrush().color : 0u, filled};
        if (!lastStamp_ || !(lastStampKey_ == key)) {
            auto found = stamps_.find(key);
            if (found == stamps_.end()) {
                QImage image(width + 2 * kStampMargin, height + 2 * kStampMargin, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                QPainter p(&image);
                p.setRenderHints(painter_.renderHints());
                p.setPen(penSlot < 0 ? QPen(Qt::NoPen) : pens_[static_cast<std::size_t>(penSlot)]);
                p.setBrush(filled ? QBrush(toQColor(key.brush)) : QBrush(Qt::NoBrush));
                p.drawEllipse(QRect(kStampMargin, kStampMargin, width - 1, height - 1));
                p.end();
                found = stamps_.emplace(key, stampOf(std::move(image))).first;
            }
            lastStamp_ = &found->second;
            lastStampKey_ = key;
        }
        if (image_ && lastStamp_->opaque) placeStamp(*lastStamp_, left - kStampMargin, top - kStampMargin);
        else painter_.drawImage(QPoint(left - kStampMargin, top - kStampMargin), lastStamp_->image);
    }

    const QtLogFont& currentFont() {
        auto found = fonts_.find(font_);
        if (found != fonts_.end()) return found->second;
        LogFont lf;  // without a selected font, the device's default
        if (validHandle(font_)) lf = recording_.object(font_).font;
        return fonts_.emplace(font_, qtFontFromLogFont(lf, defaultFontHeight_)).first->second;
    }

    void textOut(std::int32_t x, std::int32_t y, const std::string& utf8) {
        if (utf8.empty()) return;
        const QtLogFont& qf = currentFont();
        const QString text = qtString(utf8);
        QFontMetricsF metrics(qf.font);
        double escapement = 0;
        if (validHandle(font_)) escapement = recording_.object(font_).font.escapement / 10.0;

        painter_.save();
        painter_.translate(map(x, y));
        // Escapement turns counter-clockwise on the page; y runs downward here.
        painter_.rotate(-escapement);
        painter_.scale(std::abs(scaleX_) * qf.unitsPerPixel, std::abs(scaleY_) * qf.unitsPerPixel);
        painter_.setFont(qf.font);
        // The text cell on an opaque white background, then the text in black.
        QRectF cell(0, 0, metrics.horizontalAdvance(text), metrics.ascent() + metrics.descent());
        painter_.fillRect(cell, Qt::white);
        painter_.setPen(QPen(Qt::black));
        if (qf.emboldenPixels > 0) {
            QPainterPath outline;
            outline.addText(QPointF(0, metrics.ascent()), qf.font, text);
            painter_.fillPath(outline, Qt::black);
            painter_.strokePath(outline,
                                QPen(Qt::black, qf.emboldenPixels, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        } else {
            painter_.drawText(QPointF(0, metrics.ascent()), text);
        }
        painter_.restore();
    }

    QPainter& painter_;
    const Recording& recording_;
    double scaleX_ = 1, scaleY_ = 1, offsetX_ = 0, offsetY_ = 0;
    double pixel_ = 1;
    bool snapToPixels_ = false;  // an aliased raster image at one pixel per device pixel
    double refPixel_ = 1;
    double defaultFontHeight_ = 16;
    ObjectHandle pen_ = 0, brush_ = 0, font_ = 0;
    PenDef penDef_;
    BrushDef brushDef_;
    std::int32_t posX_ = 0, posY_ = 0;
    QPolygonF line_;
    std::map<ObjectHandle, QtLogFont> fonts_;
    std::vector<int> penSlots_;  // per object handle: index into pens_, or -1 before first use
    std::vector<QPen> pens_;
    ObjectHandle lastPenHandle_ = -1;  // a page of series asks for the same pen point after point
    int lastPenSlot_ = -1;
    std::map<StampKey, Stamp> stamps_;
    const Stamp* lastStamp_ = nullptr;  // the stamp of lastStampKey_: a series repeats one marker
    StampKey lastStampKey_{};
    QImage* image_ = nullptr;  // the painter's image, when stamps may be copied straight into it
    uchar* imageBits_ = nullptr;
    qsizetype imageStride_ = 0;
    static constexpr ObjectHandle kNoBrush = -1;
    static constexpr ObjectHandle kUnknown = -2;
    int appliedPen_ = -1;
    ObjectHandle appliedBrush_ = kUnknown;
};

}  // namespace

void playRecording(QPainter& painter, const Recording& recording, const QRectF& target, double devicePixel) {
    painter.save();
    Player(painter, recording, target, devicePixel).play();
    painter.restore();
}

QRectF windowTargetForFrame(const Recording& recording, const QRectF& target) {
    const PageRect window =
        windowRectForFrame(recording, PageRect{target.left(), target.top(), target.width(), target.height()});
    return QRectF(window.left, window.top, window.width, window.height);
}

void playRecordingInFrame(QPainter& painter, const Recording& recording, const QRectF& target, double devicePixel) {
    playRecording(painter, recording, windowTargetForFrame(recording, target), devicePixel);
}

}  // namespace kelvaro
