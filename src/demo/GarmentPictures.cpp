#include "demo/GarmentPictures.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <stdexcept>

namespace demo {

namespace {

// A measure drawn on the figure: a line with an arrow head at both ends.
void measureLine(QPainter& p, QPointF a, QPointF b)
{
    p.save();
    p.setPen(QPen(QColor(200, 30, 30), 3, Qt::DashLine));
    p.drawLine(a, b);
    p.setPen(QPen(QColor(200, 30, 30), 3));
    const QLineF line(a, b);
    for (const auto& [tip, towards] : {std::pair{a, b}, std::pair{b, a}}) {
        QLineF head(tip, towards);
        head.setLength(16);
        QLineF left = head, right = head;
        left.setAngle(head.angle() + 28);
        right.setAngle(head.angle() - 28);
        p.drawLine(left);
        p.drawLine(right);
    }
    p.restore();
}

QImage canvas()
{
    QImage image(600, 800, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void outlinePen(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 30, 30), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(235, 228, 215));
}

// A jacket seen from the front, with the shoulder, sleeve, chest, waist and back-length lines.
QImage jacket()
{
    QImage image = canvas();
    QPainter p(&image);
    outlinePen(p);
    QPainterPath body;
    body.moveTo(240, 120);   // neck, left
    body.lineTo(150, 160);   // shoulder
    body.lineTo(60, 520);    // sleeve, outer
    body.lineTo(120, 540);   // cuff
    body.lineTo(175, 330);   // sleeve, inner
    body.lineTo(180, 640);   // hem, left
    body.lineTo(420, 640);   // hem, right
    body.lineTo(425, 330);
    body.lineTo(480, 540);
    body.lineTo(540, 520);
    body.lineTo(450, 160);
    body.lineTo(360, 120);   // neck, right
    body.quadTo(300, 170, 240, 120);
    p.drawPath(body);
    // Collar, zip and pockets.
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(300, 160), QPointF(300, 640));
    p.drawRect(QRectF(200, 470, 70, 50));
    p.drawRect(QRectF(330, 470, 70, 50));
    measureLine(p, {150, 140}, {450, 140});   // shoulder to shoulder
    measureLine(p, {168, 165}, {80, 505});    // sleeve length
    measureLine(p, {185, 300}, {415, 300});   // chest
    measureLine(p, {185, 420}, {415, 420});   // waist
    measureLine(p, {470, 170}, {470, 640});   // back height
    return image;
}

// Trousers seen from the front, with the waist, hip, inside-leg, knee and hem lines.
QImage trousers()
{
    QImage image = canvas();
    QPainter p(&image);
    outlinePen(p);
    QPainterPath legs;
    legs.moveTo(170, 80);
    legs.lineTo(430, 80);
    legs.lineTo(450, 300);
    legs.lineTo(420, 740);   // right hem, outer
    legs.lineTo(330, 740);   // right hem, inner
    legs.lineTo(305, 330);   // crotch
    legs.lineTo(270, 740);   // left hem, inner
    legs.lineTo(180, 740);
    legs.lineTo(150, 300);
    legs.closeSubpath();
    p.drawPath(legs);
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(170, 120), QPointF(430, 120));  // waistband
    p.drawLine(QPointF(300, 120), QPointF(300, 240));  // fly
    measureLine(p, {170, 60}, {430, 60});     // waist
    measureLine(p, {150, 230}, {450, 230});   // hip
    measureLine(p, {470, 80}, {470, 740});    // total length
    measureLine(p, {290, 345}, {285, 730});   // inside leg
    measureLine(p, {172, 520}, {262, 520});   // knee
    measureLine(p, {180, 765}, {270, 765});   // hem
    return image;
}

// The one-piece suit: jacket and trousers in one outline.
QImage suit()
{
    QImage image = canvas();
    QPainter p(&image);
    outlinePen(p);
    QPainterPath s;
    s.moveTo(250, 60);
    s.lineTo(175, 90);
    s.lineTo(90, 360);
    s.lineTo(135, 375);
    s.lineTo(190, 220);
    s.lineTo(180, 760);
    s.lineTo(275, 760);
    s.lineTo(300, 440);
    s.lineTo(325, 760);
    s.lineTo(420, 760);
    s.lineTo(410, 220);
    s.lineTo(465, 375);
    s.lineTo(510, 360);
    s.lineTo(425, 90);
    s.lineTo(350, 60);
    s.quadTo(300, 100, 250, 60);
    p.drawPath(s);
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(300, 95), QPointF(300, 430));
    measureLine(p, {175, 75}, {425, 75});
    measureLine(p, {195, 300}, {405, 300});
    measureLine(p, {445, 90}, {445, 760});
    return image;
}

}  // namespace

QStringList writeGarmentPictures(const QString& dir)
{
    QDir().mkpath(dir);
    const QList<std::pair<QString, QImage>> pictures{{QStringLiteral("ImgJqt_Med_Clifor.jpg"), jacket()},
                                                     {QStringLiteral("ImgCalca_Med_Clifor.jpg"), trousers()},
                                                     {QStringLiteral("ImgSkt_Med_Clifor.jpg"), suit()}};
    QStringList written;
    for (const auto& [name, image] : pictures) {
        const QString path = QDir(dir).filePath(name);
        if (!image.save(path, "JPG", 90))
            throw std::runtime_error(("cannot write the picture " + path).toStdString());
        written << path;
    }
    return written;
}

}  // namespace demo
