#pragma once

// The rows of the NF-e TXT form: one row per record, "<" + the id of the group that opens it + ">",
// alignment blanks, the record name and one "|" + field + "¨" per field, upper-cased, each row followed
// by LF CR. Loaded into TGerador::LayoutArquivoTXT it makes the writer fill the TXT form too.

#include <QString>
#include <QStringList>

// The layout of layout version "1.10", "2.00", "3.10" or "4.00"; empty for any other version, which
// keeps TXT mode off.
QString MontarLayoutTXT(const QString& versao);

// The layout's rows as the generator keeps them (the empty lines between rows dropped).
QStringList LinhasLayoutTXT(const QString& versao);
