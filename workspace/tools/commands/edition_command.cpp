#include "workspace/tools/commands/edition_command.h"

#include "dao/unit_XMLUtils.h"

namespace velmark {

namespace {

using enum EditionCommand::Condition;

constexpr char elementName[] = "COMMAND";

QString attributeOf(EditionCommand::Condition condition)
{
    return condition == IfExists ? "IFEXISTS" : "IFNOTEXISTS";
}

EditionCommand readCommand(const QDomElement& element)
{
    EditionCommand command;
    command.sql = GetElementText(element);
    command.type = GetAttrDef(element, "TYPE", command.type);
    command.ignoreErrors = GetAttrBool(element, "SUPRESSERRORS", GetAttrBool(element, "SUPPRESSERRORS", false));
    for (const auto condition : {IfExists, IfNotExists}) {
        if (element.hasAttribute(attributeOf(condition))) {
            command.condition = condition;
            command.table = element.attribute(attributeOf(condition));
            break;
        }
    }
    return command;
}

} // namespace

QDomElement commandContainer(const QDomElement& root)
{
    return root.tagName() == "EDITION" ? root : root.firstChildElement("DEFINITION");
}

QList<EditionCommand> readCommands(const QDomElement& container)
{
    QList<EditionCommand> commands;
    for (const QDomElement& element : ChildElements(container, elementName))
        commands.append(readCommand(element));
    return commands;
}

void writeCommands(QDomElement container, const QList<EditionCommand>& commands)
{
    for (const QDomElement& element : ChildElements(container, elementName))
        container.removeChild(element);
    for (const EditionCommand& command : commands) {
        const QDomElement element = container.ownerDocument().createElement(elementName);
        SetElementText(element, command.sql);
        SetAttr(element, "TYPE", command.type);
        if (command.ignoreErrors)
            SetAttrBool(element, "SUPPRESSERRORS", true);
        if (command.condition != Always && !command.table.isEmpty())
            SetAttr(element, attributeOf(command.condition), command.table);
        container.appendChild(element);
    }
}

} // namespace velmark
