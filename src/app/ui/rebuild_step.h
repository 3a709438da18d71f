#pragma once
// The index rebuild that ends every change of the datasheet file (reindex,
// compress, deleting descriptions from the main window or from the plot).
#include <QString>

class QWidget;

// Shows the progress dialog with mainLine and "Please wait...", the bar's
// maximum the file's length divided by 5000 and its value 1; repaints window
// and lets pending window events run; rebuilds the index of datFile into
// indexFile (and IndexLines), which hides the dialog. False when the rebuild
// failed; it has then shown its own message.
bool RebuildIndexStep(QWidget* window, const QString& datFile, const QString& indexFile, const QString& mainLine);
