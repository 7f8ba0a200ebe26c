#pragma once
#include <QString>
#include <QStringList>

namespace demo {

// Draws the pictures the garment tickets print (a jacket, trousers and the one-piece suit,
// each with its measure lines) as JPEG files into `dir`, under the names the tickets look
// for. Returns the files written; throws std::runtime_error when one cannot be written.
QStringList writeGarmentPictures(const QString& dir);

}  // namespace demo
