#include "ledboardwidget.h"

#include <QPainter>
#include <QPainterPath>
#include <QTime>
#include <QTimer>
#include <cmath>

#include "display_state.h"
#include "protocol.h"

namespace boardsim {

namespace {

// One place of a row: a character and whether the point after it is lit.
struct Cell {
    char ch = ' ';
    bool point = false;
};

QList<Cell> cellsOf(const QByteArray& value) {
    QList<Cell> cells;
    bool lastWasPoint = true;
    for (char c : value) {
        if (c == '.') {
            if (!cells.isEmpty() && !lastWasPoint) {
                cells.last().point = true;
            } else {
                cells.append({' ', true});  // a point without a digit before it takes a place
            }
            lastWasPoint = true;
        } else {
            cells.append({c, false});
            lastWasPoint = false;
        }
    }
    return cells;
}

// Segments a..g as bits 0..6.
int segmentsOf(char c) {
    static const int kDigits[] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    if (c >= '0' && c <= '9') {
        return kDigits[c - '0'];
    }
    if (c == '-') {
        return 0x40;
    }
    return 0;
}

const QColor kLit(255, 40, 30);
const QColor kUnlit(48, 8, 6);
const QColor kBacklight(40, 44, 70);

// The lit colour at a share of full brightness. The share is light given off; the screen's colour
// values are gamma-encoded (about 2.2), so the share is encoded before it is laid between the unlit and
// the fully lit colour. Every level then stands clearly above an unlit segment (the lowest at about
// four tenths of the way) and each level clearly above the one below it.
QColor litAt(double share) {
    const double t = std::pow(qBound(0.0, share, 1.0), 1 / 2.2);
    auto mix = [t](int unlit, int lit) { return unlit + qRound((lit - unlit) * t); };
    return QColor(mix(kUnlit.red(), kLit.red()), mix(kUnlit.green(), kLit.green()),
                  mix(kUnlit.blue(), kLit.blue()));
}

// Digit proportions: width and the distance to the next digit, as parts of the height.
constexpr qreal kDigitWidth = 0.52;
constexpr qreal kDigitPitch = 0.72;

void drawDigit(QPainter& p, const QRectF& r, const Cell& cell, const QColor& lit) {
    const qreal t = r.width() * 0.2;  // segment thickness
    const qreal h = t / 2;
    const qreal g = t * 0.18;  // gap between neighbouring segments
    const qreal x0 = r.left() + h, x1 = r.right() - h;
    const qreal y0 = r.top() + h, ym = r.center().y(), y1 = r.bottom() - h;
    auto horizontal = [&](qreal y) {
        const qreal a = x0 + g, b = x1 - g;
        return QPolygonF{{QPointF(a, y), QPointF(a + h, y - h), QPointF(b - h, y - h), QPointF(b, y),
                          QPointF(b - h, y + h), QPointF(a + h, y + h)}};
    };
    auto vertical = [&](qreal x, qreal ya, qreal yb) {
        const qreal a = ya + g, b = yb - g;
        return QPolygonF{{QPointF(x, a), QPointF(x + h, a + h), QPointF(x + h, b - h), QPointF(x, b),
                          QPointF(x - h, b - h), QPointF(x - h, a + h)}};
    };
    const QPolygonF segments[7] = {
        horizontal(y0),        // a
        vertical(x1, y0, ym),  // b
        vertical(x1, ym, y1),  // c
        horizontal(y1),        // d
        vertical(x0, ym, y1),  // e
        vertical(x0, y0, ym),  // f
        horizontal(ym),        // g
    };
    const int on = segmentsOf(cell.ch);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        p.setBrush((on >> i) & 1 ? lit : kUnlit);
        p.drawPolygon(segments[i]);
    }
    p.setBrush(cell.point ? lit : kUnlit);
    p.drawEllipse(QPointF(r.right() + t, r.bottom() - h), t * 0.6, t * 0.6);
}

}  // namespace

LedBoardWidget::LedBoardWidget(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Price board (simulated)"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    for (int i = 0; i < kRowCount; ++i) {
        rows_ << "0.000";
    }
    // Flashing digits go dark for a moment every second; most of the time they are lit, so a still
    // picture shows them lit.
    auto* blink = new QTimer(this);
    blink->setInterval(250);
    connect(blink, &QTimer::timeout, this, [this] {
        static int tick = 0;
        tick = (tick + 1) % 4;
        const bool phase = tick != 0;
        if (phase != flashPhase_) {
            flashPhase_ = phase;
            update();
        }
    });
    blink->start();
}

void LedBoardWidget::setSettings(const QByteArrayList& settings) {
    settings_ = settings;
    update();
}

void LedBoardWidget::setRows(const QByteArrayList& rows) {
    rows_ = rows;
    update();
}

void LedBoardWidget::setPortText(const QString& text) {
    portText_ = text;
    update();
}

void LedBoardWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Until the first settings line arrives the board shows its rows at full brightness.
    const DisplayState state =
        settings_.isEmpty() ? DisplayState{} : displayStateOf(settings_, QTime::currentTime());
    p.fillRect(rect(), Qt::black);
    const QColor lit = state.flashing && !flashPhase_ ? kUnlit : litAt(state.brightness());

    QList<QList<Cell>> rowCells;
    qsizetype places = 5;
    for (const QByteArray& row : std::as_const(rows_)) {
        rowCells.append(cellsOf(row));
        places = qMax(places, rowCells.last().size());
    }

    const QString footerText =
        settings_.isEmpty() ? portText_ : portText_ + QStringLiteral("\n") + state.describe();
    const qreal footer = footerText.isEmpty() ? 0 : 14 * (footerText.count(QLatin1Char('\n')) + 1) + 4;
    const qreal margin = 10;
    const qreal labelWidth = 28;
    const qreal rowHeight = (height() - footer - margin) / qMax<qsizetype>(1, rowCells.size());
    const qreal usableWidth = width() - labelWidth - 2 * margin;
    const qreal digitHeight = qMin(rowHeight * 0.8, usableWidth / (places * kDigitPitch));
    const qreal pitch = digitHeight * kDigitPitch;
    const qreal blockLeft = labelWidth + margin + (usableWidth - places * pitch) / 2;
    if (state.backlight) {  // the lit panel behind the digits
        p.fillRect(QRectF(blockLeft - pitch * 0.25, margin / 2, places * pitch + pitch * 0.25,
                          height() - footer - margin),
                   kBacklight);
    }

    QFont font = p.font();
    font.setPixelSize(qMax(8, int(rowHeight * 0.3)));
    p.setFont(font);
    for (int r = 0; r < rowCells.size(); ++r) {
        const qreal rowTop = margin / 2 + r * rowHeight;
        const qreal top = rowTop + (rowHeight - digitHeight) / 2;
        p.setPen(QColor(120, 120, 120));
        p.drawText(QRectF(0, rowTop, labelWidth, rowHeight), Qt::AlignCenter, QString::number(r + 1));
        const QList<Cell>& cells = rowCells[r];
        // Right-aligned: the last place of every row lines up.
        for (qsizetype i = 0; i < places; ++i) {
            const qsizetype c = i - (places - cells.size());
            const QRectF digit(blockLeft + i * pitch, top, digitHeight * kDigitWidth, digitHeight);
            drawDigit(p, digit, c >= 0 ? cells[c] : Cell{}, lit);
        }
    }
    if (!footerText.isEmpty()) {
        p.setPen(QColor(150, 150, 150));
        font.setPixelSize(11);
        p.setFont(font);
        p.drawText(QRectF(0, height() - footer, width(), footer), Qt::AlignCenter, footerText);
    }
}

}  // namespace boardsim
