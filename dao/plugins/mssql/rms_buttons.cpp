#include "dao/plugins/mssql/rms_buttons.h"

#include <QFile>

namespace velmark {
namespace {

struct Button
{
    int number;
    const char* command;
    const char* description;
    int style;
    const char* picture;
};

constexpr Button webOrder{99, "QPX10.WebOrder", "Opens the Internet Order processing window", 7, "TZPBUTTON"};
constexpr Button newerWebOrder{webOrder.number, R"(CustomActionCommand "BA0CE2AC-72DD-4FF7-B0B6-12849A6B19D8")",
                               webOrder.description, 4, webOrder.picture};
constexpr Button packingSlip{98, "QPX10.PrintPackingList", "Print a Packing Slip for the current transaction", 7,
                             "PACKINGBUTTON"};
/// The pictures' transparent colour, as blue, green and red.
constexpr int maskColour = 0xD8E9EC;
const QString ifButtonsAreInATable = "IF OBJECTPROPERTY(OBJECT_ID('CustomButtons'), 'IsUserTable') = 1 ";

QByteArray bitmap(const QString& name)
{
    QFile file(":/rms_buttons/" + name + ".bmp");
    if (!file.open(QIODevice::ReadOnly))
        throw Error("The picture " + name + " is missing.");
    return file.readAll();
}

void add(Connection& connection, const Button& button, const QString& guard = {})
{
    const QString statement = guard + R"(
        IF NOT EXISTS (SELECT * FROM CustomButtons WHERE Command = '%1')
            INSERT INTO CustomButtons (Number, Caption, Command, Description, Style, MaskColor, UseMask, Picture)
            VALUES (%2, '', '%1', '%3', %4, %5, 1, :Picture))";
    connection.execute(statement.arg(button.command, QString::number(button.number), button.description,
                                     QString::number(button.style), QString::number(maskColour)),
                       {{"Picture", bitmap(button.picture)}});
}

void remove(Connection& connection, const Button& button)
{
    connection.execute(QString("DELETE FROM CustomButtons WHERE Command = '%1'").arg(button.command));
}

void installWebOrderButton(Connection& connection, bool isNewerRms)
{
    add(connection, isNewerRms ? newerWebOrder : webOrder);
    if (isNewerRms)
        remove(connection, webOrder);
}

void installPackingSlipButton(Connection& connection, bool isNewerRms)
{
    if (isNewerRms)
        remove(connection, packingSlip);
    else
        add(connection, packingSlip, ifButtonsAreInATable);
}

} // namespace

void installRmsButtons(Connection& connection, bool isNewerRms, const std::function<void(const QString&)>& trace)
{
    for (const auto install : {installWebOrderButton, installPackingSlipButton}) {
        try {
            install(connection, isNewerRms);
        } catch (const Error& error) {
            trace("A toolbar button could not be installed: " + error.message());
        }
    }
}

QString removeRmsButtonsSQL()
{
    return ifButtonsAreInATable
           + QString("DELETE FROM CustomButtons WHERE Command IN ('%1', '%2', '%3')")
                 .arg(webOrder.command, newerWebOrder.command, packingSlip.command);
}

} // namespace velmark
