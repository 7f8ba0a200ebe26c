# Precompiled headers: most of the compile time of a source here goes to parsing the same
# Qt (and, in the tests, GoogleTest and QtTest) headers again and again. Libraries and
# test programs with several sources use the precompiled headers of their kind, each
# kind made once:
#   core    Qt Core and the standard library (logic libraries: no Qt Widgets here)
#   ui      core + Qt Gui and Widgets (window libraries)
#   test    ui + GoogleTest and QtTest (test programs)
# Only headers of modules the target already links are listed, so a logic library never
# sees a Widgets header. VV_PRECOMPILE=OFF builds without them.
option(VV_PRECOMPILE "Precompile the common Qt headers of each target" ON)

set(VV_PCH_core
  <algorithm> <functional> <map> <memory> <optional> <string> <vector>
  <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap>
  <QObject> <QRegularExpression> <QSet> <QString> <QStringList> <QVariant> <QVariantMap>)
set(VV_PCH_ui ${VV_PCH_core}
  <QAction> <QApplication> <QCheckBox> <QCloseEvent> <QComboBox> <QDialog> <QFormLayout>
  <QGridLayout> <QGroupBox> <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit>
  <QMenu> <QMessageBox> <QPlainTextEdit> <QPushButton> <QShowEvent> <QStandardItemModel>
  <QTabWidget> <QTableView> <QTimer> <QVBoxLayout> <QWidget>)
set(VV_PCH_test ${VV_PCH_ui}
  <gtest/gtest.h> <QCoreApplication> <QProcess> <QSignalSpy> <QTemporaryDir> <QTest>)

# Sources of fewer than this gain nothing: the precompiled header costs about one source.
set(VV_PCH_MIN_SOURCES 3)

function(vv_precompile target kind)
  if(NOT VV_PRECOMPILE)
    return()
  endif()
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  get_target_property(_src ${target} SOURCES)
  list(FILTER _src INCLUDE REGEX "\\.cpp$")
  list(LENGTH _src _n)
  if(_n LESS VV_PCH_MIN_SOURCES)
    return()
  endif()
  # One precompiled header per kind: the first target of a kind makes it, the others
  # reuse it (their extra Qt module macros appear in none of these headers).
  get_property(_first GLOBAL PROPERTY VV_PCH_FIRST_${kind})
  if(_first)
    target_precompile_headers(${target} REUSE_FROM ${_first})
  else()
    target_precompile_headers(${target} PRIVATE ${VV_PCH_${kind}})
    set_property(GLOBAL PROPERTY VV_PCH_FIRST_${kind} ${target})
  endif()
endfunction()
