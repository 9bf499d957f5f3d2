// Draws the three calibration pictures of the ADC scaling dialog (adcskal_d.png, adcskal_e.png,
// adcskal_f.png): the card measures the channel itself while an external meter measures the same
// signal. Build and run once when the drawing changes:
//   g++ -std=c++20 -fPIC draw_adc_pictures.cpp $(pkg-config --cflags --libs Qt6Gui) -o draw
//   QT_QPA_PLATFORM=offscreen ./draw
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

struct Texte {
    const char* datei;
    const char* karte;
    const char* intern;
    const char* extern_;
    const char* kanal;
};

void Zeichnen(const Texte& t) {
    QImage bild(280, 150, QImage::Format_ARGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f("DejaVu Sans", 8);
    p.setFont(f);
    // The card with its own measured value.
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(QColor(210, 225, 245));
    p.drawRoundedRect(QRectF(10, 30, 100, 80), 6, 6);
    p.drawText(QRectF(10, 36, 100, 20), Qt::AlignCenter, t.karte);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(22, 60, 76, 22));
    p.drawText(QRectF(22, 60, 76, 22), Qt::AlignCenter, "1.00");
    p.drawText(QRectF(10, 86, 100, 20), Qt::AlignCenter, t.intern);
    // The external meter.
    p.setBrush(QColor(250, 230, 170));
    p.drawRoundedRect(QRectF(170, 30, 100, 80), 6, 6);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(182, 40, 76, 22));
    p.drawText(QRectF(182, 40, 76, 22), Qt::AlignCenter, "1.02");
    p.drawEllipse(QPointF(220, 86), 10, 10);
    p.drawLine(QPointF(220, 86), QPointF(227, 79));
    p.drawText(QRectF(168, 112, 104, 36), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, t.extern_);
    // The channel between them: the same signal reaches both.
    p.setPen(QPen(QColor(200, 40, 40), 2));
    p.drawLine(QPointF(110, 70), QPointF(170, 70));
    p.drawLine(QPointF(140, 70), QPointF(140, 124));
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.drawText(QRectF(60, 116, 100, 20), Qt::AlignCenter, t.kanal);
    p.end();
    bild.save(t.datei);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    Zeichnen({"adcskal_d.png", "Karte", "intern", "extern (Multimeter)", "Kanal"});
    Zeichnen({"adcskal_e.png", "Card", "internal", "external (multimeter)", "Channel"});
    Zeichnen({"adcskal_f.png", "Carte", "interne", "externe (multimètre)", "Canal"});
    return 0;
}
