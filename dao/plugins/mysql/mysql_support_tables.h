#pragma once

#include "dao/plugins/schema.h"

/// The support tables of a MySQL database. Those without a name get it from the plugin.
namespace velmark::mysql {

/// Older servers give a timestamp these defaults by themselves; newer ones would refuse a row without a value.
inline const QString rowStamp = "timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP";

inline const TableDefinition attributes{.columns = R"(
    ItemID int NOT NULL,
    WebDescription varchar(250),
    UnprocessedQuantity integer NOT NULL DEFAULT 0,
    DBTimestamp )" + rowStamp};

inline const TableDefinition categories{.columns = R"(
    ID int NOT NULL AUTO_INCREMENT PRIMARY KEY, DepartmentID int NOT NULL, Name varchar(30), Code varchar(17),
    DBTimeStamp )" + rowStamp};

inline const TableDefinition departments{.columns = R"(
    ID int NOT NULL AUTO_INCREMENT PRIMARY KEY, Name varchar(30), Code varchar(17),
    DBTimeStamp )" + rowStamp};

inline const TableDefinition quendor{"Quendor", R"(
    id integer AUTO_INCREMENT NOT NULL PRIMARY KEY, webusernamefield int DEFAULT 0, webpasswordfield int DEFAULT 5)"};

inline const TableDefinition applicationSettings{"briskorb_applicationsettings", R"(
    app nvarchar(50) NOT NULL, `key` nvarchar(50) NOT NULL, value varchar(200) NOT NULL, PRIMARY KEY (app, `key`))"};

inline const TableDefinition webOrderDetail{"brisklane_weborderdetail", R"(
    weborderid integer NOT NULL,
    itemid integer NOT NULL,
    quantity decimal(18,2) NOT NULL,
    domainname varchar(260),
    description varchar(260) NOT NULL,
    price DOUBLE(18,2) NOT NULL,
    INDEX (weborderid, itemid),
    INDEX (itemid))"};

inline const TableDefinition mailerTemplates{"briskorb_mailertemplates", R"(
    templateid integer NOT NULL AUTO_INCREMENT PRIMARY KEY,
    templatefile varchar(255) NULL,
    templatedescription varchar(255) NULL,
    templateallowmanual bit NOT NULL DEFAULT 0,
    lastupdated bigint NOT NULL DEFAULT 1,
    lastuploaded bigint NOT NULL DEFAULT 0,
    UNIQUE INDEX (templatefile))"};

/// A strict MySQL server refuses the table for a text default that is not an expression, and an old one for any.
inline const TableDefinition mailer{"briskorb_mailer", R"(
    mailid integer NOT NULL AUTO_INCREMENT PRIMARY KEY,
    mailto varchar(90) NOT NULL,
    mailweborder integer NOT NULL,
    mailtemplate varchar(50) NOT NULL,
    mailretries integer NOT NULL DEFAULT 0,
    maillastretry datetime NULL,
    mailcreated datetime NOT NULL DEFAULT CURRENT_TIMESTAMP,
    mailvariables text NOT NULL /*M!100201 DEFAULT '' */ /*!80013 DEFAULT ('') */,
    maillaststatus integer NOT NULL DEFAULT 0,
    maillasthandler integer NOT NULL DEFAULT 0)"};

inline const TableDefinition productPhotos{"brisklane_productphotos", R"(
    ID int NOT NULL AUTO_INCREMENT PRIMARY KEY, PhotoID int NOT NULL, ItemID int NOT NULL)"};

inline const TableDefinition categoryPictures{"BriskOrb_CategoryPictures", R"(
    CategoryID int NOT NULL PRIMARY KEY, ItemID int NOT NULL DEFAULT 0)"};

inline const TableDefinition debugLog{"BriskOrb_DebugLog", R"(
    logdata varchar(2000) NOT NULL, logdate datetime NOT NULL, logtype int NOT NULL, logapp nvarchar(50) NOT NULL)"};

inline const TableDefinition exchange{"Exchange", R"(
    ID int NOT NULL AUTO_INCREMENT PRIMARY KEY,
    DateCreated datetime,
    LastUpdated datetime,
    ProcessorCode varchar(50) NOT NULL,
    Data mediumtext NOT NULL,
    Status int NOT NULL DEFAULT 0,
    Comment nvarchar(255) NOT NULL,
    INDEX (Comment),
    INDEX (Status))"};

inline const TableDefinition webOrder{"brisklane_weborder", R"(
    weborderid integer NOT NULL PRIMARY KEY,
    weborderfullname varchar(100) NOT NULL,
    webordersource varchar(200) NOT NULL,
    webordertotalcost DOUBLE(18,2) NOT NULL DEFAULT 0,
    webordercompany nvarchar(200) NOT NULL DEFAULT '',
    weborderreference nvarchar(30) NOT NULL DEFAULT '',
    printedpicklist bit NOT NULL DEFAULT 0,
    webordershipping nvarchar(150) NOT NULL DEFAULT '?',
    marketplaceordernumber nvarchar(150))"};

inline const TableDefinition pictureStates{
    .columns = "PictureName varchar(120) NOT NULL PRIMARY KEY, PictureStates varchar(150) NULL"};

} // namespace velmark::mysql
