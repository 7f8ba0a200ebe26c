#pragma once
#include <QString>
#include <QVariant>

namespace desktop {

// Where things live. Every Windows location of the suite is one setting with a
// Linux default under the home folder (--home DIR, or VOCALVENDA_HOME, or
// ~/.local/share/vocalvenda). Settings are read from <home>/vocalvenda.ini.
//
//   setting            suite location                              default
//   paths/suite        C:\Arquivos de programas\Zelvar\            <home>/zelvar
//   paths/program      the program's own directory                 <home>/programa
//   paths/dataRoot     the drive prefix of the ZELVAR alias path   <home>/dados
//   paths/print        C:\ (print files)                           <home>/impressao
//   alias/ZELVAR       the alias's configured path                 <dataRoot>
//
// A relative path in a setting is taken under the home folder. The getters
// create nothing: whoever writes into a folder creates it first.
class Paths {
public:
    static void setHome(const QString& dir);  // from --home; also resets cached settings
    static QString home();
    static QString settingsFile();   // <home>/vocalvenda.ini
    static QString suiteDir();
    static QString programDir();
    static QString dataRoot();
    static QString printDir();
    static QString iniDir();         // <program>/ini
    static QString relCfgDir();      // <program>/RelCfg
    static QString aliasPath(const QString& alias);  // configured path of an alias (name in any case;
                                                     // empty for an alias that is not configured)
    // A suite-relative path ("DADOS\EMP02") under a root, "\" read as a separator.
    static QString join(const QString& root, const QString& suiteRelative);
};

// Settings of the installation (the ini file above).
class Settings {
public:
    static QVariant value(const QString& key, const QVariant& defaultValue = {});
    static void setValue(const QString& key, const QVariant& value);  // written at once; creates the home folder
    static void reload();  // forget what was read; the file is read again on the next call
};

}  // namespace desktop
