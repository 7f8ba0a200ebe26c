#pragma once
#include <QList>
#include <QStringList>
#include <QWidget>

#include "desktop/ui/SingleWindow.h"
#include "reports/TextReport.h"

class QPlainTextEdit;
class QPushButton;

namespace reports {

// The preview of a text report sent to "VISUALIZAR": its printed pages as the file holds
// them, with "Salvar em PDF" (the pages drawn as graphic mode prints them: Liberation
// Mono, the report's orientation, A4) and "Abrir no visualizador" (the desktop's program
// for the file). One window, shown again for the next report; released on close.
class TfoVisualizaRelatorio : public QWidget {
    Q_OBJECT
public:
    explicit TfoVisualizaRelatorio(QWidget* parent = nullptr);

    // Reads the printed file; the print state gives its page length, font and orientation.
    void showFile(const QString& printFile, const PrintState& state);

    QPlainTextEdit* Texto = nullptr;
    QPushButton* BotaoPdf = nullptr;         // "Salvar em PDF"
    QPushButton* BotaoVisualizador = nullptr;  // "Abrir no visualizador"
    QPushButton* BotaoFechar = nullptr;      // "Fechar"

    const QList<QStringList>& pages() const { return pages_; }

    void BotaoPdfClick();
    void BotaoVisualizadorClick();

private:
    desktop::GlobalRef<TfoVisualizaRelatorio> ref_;
    QString file_;
    PrintState state_;
    QList<QStringList> pages_;
};

extern TfoVisualizaRelatorio* foVisualizaRelatorio;

// Shows the preview of a printed file (creating the window on first use).
QWidget* openTextPreview(const QString& printFile);

}  // namespace reports
