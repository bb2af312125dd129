#pragma once

#include "dao/plugins/schema.h"

/// The support tables of a SQLite database. Those without a name get it from the plugin.
namespace velmark::sqlite {

inline const TableDefinition attributes{.columns = R"(
    [ItemID] INTEGER PRIMARY KEY,
    VEL_SpecialOffer bit NOT NULL DEFAULT 0,
    VEL_Promotion bit NOT NULL DEFAULT 0,
    VEL_NewProduct bit NOT NULL DEFAULT 0,
    VEL_Rating int NULL,
    WebDepartmentID integer NULL,
    WebCategoryID integer NULL,
    WebItem bit NOT NULL DEFAULT 0,
    VEL_Priority integer NULL,
    VEL_LeadTime varchar(50) NULL,
    VEL_Theme varchar(50) NULL,
    VEL_WebPrice DOUBLE,
    VEL_WebSalePrice DOUBLE,
    VEL_Brand varchar(50),
    VEL_Subcategory varchar(50),
    VEL_ReleaseDate DATE,
    ExtendedDescription TEXT,
    PictureName varchar(250),
    WebDescription varchar(250),
    PhotoID bigint NOT NULL DEFAULT 0,
    VEL_Keywords varchar(200))"};

inline const TableDefinition webCategory{
    "zevWebCategory", "ID INTEGER PRIMARY KEY, DepartmentID int NOT NULL, Name nvarchar(30), Code varchar(17)"};

inline const TableDefinition webDepartment{"zevWebDepartment",
                                           "ID INTEGER PRIMARY KEY, Name varchar(30), Code varchar(17)"};

inline const TableDefinition quendor{
    "Quendor", "id INTEGER PRIMARY KEY, webusernamefield int DEFAULT 0, webpasswordfield int DEFAULT 5"};

inline const TableDefinition webOrder{"brisklane_weborder", R"(
    weborderid int PRIMARY KEY,
    weborderfullname nvarchar(100) NOT NULL,
    webordersource nvarchar(200) NOT NULL,
    webordertotalcost MONEY NOT NULL DEFAULT 0,
    webordercompany varchar(100) NOT NULL DEFAULT '',
    weborderreference varchar(25) NOT NULL DEFAULT '',
    printedpicklist bit NOT NULL DEFAULT 0,
    webordershipping nvarchar(150) NOT NULL DEFAULT '?',
    marketplaceordernumber nvarchar(150))"};

inline const TableDefinition webOrderDetail{
    .name = "brisklane_weborderdetail",
    .columns = R"(
        weborderid int NOT NULL,
        itemid int NOT NULL,
        quantity double NOT NULL,
        description nvarchar(260) NOT NULL,
        price double NOT NULL,
        PRIMARY KEY (weborderid, itemid))",
    .indexes = {{"idx", "weborderid,itemid"}, {"itemidx", "itemid"}},
};

inline const TableDefinition mailer{"briskorb_mailer", R"(
    mailid INTEGER PRIMARY KEY,
    mailto varchar(120) NOT NULL,
    mailweborder INTEGER NOT NULL,
    mailtemplate varchar(50) NOT NULL,
    mailretries INTEGER NOT NULL DEFAULT 0,
    maillastretry datetime NULL DEFAULT '1980-01-01 00:00:00',
    mailcreated datetime NOT NULL DEFAULT CURRENT_TIMESTAMP,
    mailvariables text NULL,
    maillaststatus integer NOT NULL DEFAULT 0,
    maillasthandler integer NOT NULL DEFAULT 0)"};

inline const TableDefinition mailerTemplates{"briskorb_mailertemplates", R"(
    templateid INTEGER PRIMARY KEY,
    templatefile nvarchar(255) NULL,
    templatedescription nvarchar(255) NULL,
    lastupdated bigint NOT NULL DEFAULT 1,
    lastuploaded bigint NOT NULL DEFAULT 0,
    templateallowmanual bit NULL)"};

inline const TableDefinition debugLog{"BriskOrb_DebugLog", R"(
    logdata nvarchar(2000) NOT NULL, logdate datetime NOT NULL, logtype int NOT NULL, logapp nvarchar(50) NOT NULL)"};

inline const TableDefinition exchange{"Exchange", R"(
    ID INTEGER PRIMARY KEY,
    DateCreated datetime,
    LastUpdated datetime,
    ProcessorCode nvarchar(50) NOT NULL,
    Data text NOT NULL,
    Status int,
    Comment nvarchar(255) NOT NULL,
    OrderNumber INT NOT NULL DEFAULT 0,
    UNIQUE (Comment))"};

inline const TableDefinition pictureStates{
    .columns = "PictureName nvarchar(120) NOT NULL, picturestates nvarchar(150) NULL, PRIMARY KEY (PictureName)"};

/// The last column listing of every table that was ever listed.
inline const TableDefinition tableColumns{"_TableColumns", R"(
    table_name varchar, name varchar, xtype integer, length integer,
    PRIMARY KEY (table_name, name), UNIQUE (name, table_name))"};

} // namespace velmark::sqlite
