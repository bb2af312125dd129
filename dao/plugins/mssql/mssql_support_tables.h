#pragma once

#include "dao/plugins/schema.h"

/// The support tables of every SQL Server database. Those without a name get it from the plugin.
namespace velmark::mssql {

/// A column of the attribute table that a plugin can ask for by any of these names.
struct StandardAttribute
{
    QStringList names;
    ColumnDefinition column;
};

inline const std::vector<StandardAttribute> standardAttributes = {
    {{"WebItem"}, {"WebItem", "bit NOT NULL DEFAULT 0"}},
    {{"SubCategory"}, {"VEL_SubCategory", "nvarchar(50) NOT NULL DEFAULT ''"}},
    {{"SpecialOffer"}, {"VEL_SpecialOffer", "bit NULL"}},
    {{"Promotion"}, {"VEL_Promotion", "bit NULL"}},
    {{"WebPrice"}, {"VEL_WebPrice", "float NULL"}},
    {{"WebSalePrice", "SalePrice"}, {"VEL_WebSalePrice", "float NULL"}},
    {{"Brand"}, {"VEL_Brand", "nvarchar(50) NULL"}},
    {{"Rating"}, {"VEL_Rating", "int NULL"}},
    {{"NewProduct"}, {"VEL_NewProduct", "bit NULL"}},
    {{"Priority"}, {"VEL_Priority", "int NULL"}},
    {{"ReleaseDate"}, {"VEL_ReleaseDate", "datetime NULL"}},
    {{"LeadTime"}, {"VEL_LeadTime", "nvarchar(50) NULL"}},
    {{"Theme"}, {"VEL_Theme", "nvarchar(50) NULL"}},
    {{"Keywords"}, {"VEL_Keywords", "nvarchar(250) NULL"}},
    {{"ExtendedDescription"}, {"ExtendedDescription", "text NULL"}},
};

inline const TableDefinition categories{
    .columns = R"(
        ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, DepartmentID int NOT NULL, Name nvarchar(30), Code nvarchar(17),
        DBTimeStamp timestamp NULL)",
    .schema = "dbo",
};

inline const TableDefinition departments{.columns = R"(
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, Name nvarchar(30), Code nvarchar(17), DBTimeStamp timestamp NULL)"};

inline const TableDefinition quendor{"Quendor", R"(
    id int IDENTITY(1,1) NOT NULL, webusernamefield int DEFAULT '0', webpasswordfield int DEFAULT '5')"};

inline const TableDefinition applicationSettings{
    .name = "briskorb_applicationsettings",
    .columns = "app nvarchar(50) NOT NULL, [key] nvarchar(50) NOT NULL, [value] nvarchar(200) NOT NULL",
    .primaryKey = "app,[key]",
    .schema = "dbo",
};

inline const TableDefinition webOrderDetail{
    .name = "brisklane_weborderdetail",
    .columns = R"(
        weborderid int NOT NULL,
        itemid int NOT NULL,
        num int NOT NULL DEFAULT 0,
        quantity decimal(18,2) NOT NULL,
        domainname nvarchar(260),
        description nvarchar(260) NOT NULL,
        price decimal(18,2) NOT NULL)",
    .indexes = {{"idx", "[weborderid],[itemid]"}, {"itemidx", "[itemid]"}},
};

inline const TableDefinition mailerTemplates{
    .name = "briskorb_mailertemplates",
    .columns = R"(
        templateid int IDENTITY(1,1) NOT NULL,
        templatefile nvarchar(255) NULL,
        templatedescription nvarchar(255) NULL,
        templateallowmanual bit NOT NULL DEFAULT 0,
        lastupdated bigint NOT NULL DEFAULT 1,
        lastuploaded bigint NOT NULL DEFAULT 0)",
    .primaryKey = "templateid",
    .schema = "dbo",
};

inline const TableDefinition mailer{
    .name = "briskorb_mailer",
    .columns = R"(
        mailid int IDENTITY(1,1) NOT NULL,
        mailto nvarchar(90) NOT NULL,
        mailweborder int NOT NULL,
        mailtemplate nvarchar(50) NOT NULL,
        mailretries int NOT NULL DEFAULT 0,
        maillastretry datetime NULL,
        mailcreated datetime NOT NULL DEFAULT GETDATE(),
        mailvariables text NOT NULL DEFAULT '',
        maillaststatus int NOT NULL DEFAULT 0,
        maillasthandler int NOT NULL DEFAULT 0)",
    .primaryKey = "mailid",
    .schema = "dbo",
};

/// The settings of the web-order window.
inline const TableDefinition tzpSettings{
    .name = "brisklane_tzpsettings",
    .columns = "[key] nvarchar(50) NOT NULL, [value] nvarchar(50) NOT NULL DEFAULT 1",
    .primaryKey = "[key]",
};

inline const TableDefinition productPhotos{"brisklane_productphotos", R"(
    ID int IDENTITY(1,1) NOT NULL, PhotoID int NOT NULL, ItemID int NOT NULL)"};

inline const TableDefinition categoryPictures{
    .name = "BriskOrb_CategoryPictures",
    .columns = "CategoryID int NOT NULL, ItemID int NOT NULL DEFAULT (0)",
    .primaryKey = "CategoryID",
};

inline const TableDefinition debugLog{"BriskOrb_DebugLog", R"(
    logdata nvarchar(2000) NOT NULL, logdate datetime NOT NULL, logtype int NOT NULL, logapp nvarchar(50) NOT NULL)"};

inline const TableDefinition exchange{
    .name = "Exchange",
    .columns = R"(
        ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
        DateCreated datetime,
        LastUpdated datetime,
        ProcessorCode nvarchar(50) NOT NULL,
        Data ntext NOT NULL,
        Status int,
        Comment nvarchar(255) NOT NULL)",
    .indexes = {{"idx_comment", "Comment"}, {"idx_status", "Status"}},
};

inline const TableDefinition webOrder{"brisklane_weborder", R"(
    weborderid int NOT NULL PRIMARY KEY,
    weborderfullname nvarchar(100) NOT NULL,
    webordersource nvarchar(200) NOT NULL,
    webordercompany nvarchar(100) NOT NULL DEFAULT '',
    webordershipping nvarchar(150) NOT NULL DEFAULT '?',
    webordershipstate nvarchar(150) NOT NULL DEFAULT '?',
    weborderreference nvarchar(25) NOT NULL DEFAULT '',
    webordertotalcost MONEY NOT NULL DEFAULT 0,
    printedpicklist bit NOT NULL DEFAULT 0,
    marketplaceordernumber nvarchar(150))"};

inline const TableDefinition pictureStates{
    .columns = "PictureName nvarchar(120) NOT NULL PRIMARY KEY, PictureStates nvarchar(150) NULL"};

inline const TableDefinition ids{
    .name = "brisklane_ids",
    .columns = R"(
        BLID bigint IDENTITY(1,1) NOT NULL,
        BLRemoteID nvarchar(250) NOT NULL,
        BLParentID bigint NOT NULL DEFAULT 0,
        BLTable nvarchar(50) NOT NULL)",
    .indexes = {{.name = "ix_brisklane_tableids", .keys = "BLTable, BLRemoteID", .unique = true}},
    .schema = "dbo",
};

/// For the two products whose own tables are imitated.
inline const TableDefinition tender{"Tender", "ID INT NOT NULL PRIMARY KEY, Name VARCHAR(200)"};

} // namespace velmark::mssql
