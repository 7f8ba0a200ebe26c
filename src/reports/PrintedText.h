#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A raw print file read back as the pages a printer would put on paper: what the text
// engine wrote (each page page-length lines ended by CR LF, the first one after the
// compression code and ESC "2"), in Unicode, with every printer control sequence turned
// into as many blanks as it took cells (ESC and its letter: two; another control
// character: one), so each character stays in its column.
namespace reports {

QString fromWindows1252(const QByteArray& raw);

// The file's pages of `pageLength` lines (the last one may be shorter).
QList<QStringList> printedPages(const QByteArray& raw, int pageLength);

}  // namespace reports
