#pragma once

#include "dao/plugins/schema.h"

/// The support tables of a Unify database. A key that defaults to -1 is the first column, and a trigger fills it.
namespace velmark::openedge {

/// A table with its whole CREATE statement, because only some are named there in quotes.
struct Table
{
    QString name;
    QString create;
};

inline const Table attributes{"BriskOrb_VELTable", R"(CREATE TABLE "BriskOrb_VELTable" (
    "ItemID" BIGINT PRIMARY KEY DEFAULT -1,
    "VEL_SpecialOffer" bit NOT NULL DEFAULT 0,
    "VEL_Promotion" bit NOT NULL DEFAULT 0,
    "VEL_NewProduct" bit NOT NULL DEFAULT 0,
    "VEL_Rating" int NULL,
    "ItemNum" varchar(50) NOT NULL,
    "Descrpt" varchar(250) NOT NULL,
    "PackNum" int NOT NULL,
    "WebDepartmentID" integer NULL,
    "WebCategoryID" integer NULL,
    "WebItem" bit NOT NULL DEFAULT 0,
    "VEL_Priority" integer NULL,
    "VEL_LeadTime" varchar(50) NULL,
    "VEL_Theme" varchar(50) NULL,
    "VEL_WebPrice" decimal(8,2),
    "VEL_WebSalePrice" decimal(8,2),
    "VEL_Brand" varchar(50),
    "VEL_Subcategory" varchar(50),
    "VEL_ReleaseDate" DATE,
    "ExtendedDescription" CLOB,
    "PictureName" varchar(250),
    "WebDescription" varchar(250),
    "PhotoID" bigint NOT NULL DEFAULT 0,
    "SubDeptNum" varchar(6) NOT NULL DEFAULT '',
    "SubDeptNumChanged" BIT NOT NULL DEFAULT 0,
    "DeptNum" INT NOT NULL DEFAULT 0,
    "DeptNumChanged" BIT NOT NULL DEFAULT 0,
    "VEL_Keywords" varchar(200)))"};

/// What an older attribute table lacks.
inline const QStringList laterAttributeColumns = {
    "PhotoID bigint NOT NULL DEFAULT 0",
    R"("DeptNum" INT NOT NULL DEFAULT 0)",
    R"("DeptNumChanged" BIT NOT NULL DEFAULT 0)",
    R"("SubDeptNum" varchar(6) NOT NULL DEFAULT '')",
    R"("SubDeptNumChanged" BIT NOT NULL DEFAULT 0)",
};

inline const Table quendor{"Quendor", R"(CREATE TABLE Quendor (
    id BIGINT PRIMARY KEY DEFAULT 1, webusernamefield int DEFAULT 0, webpasswordfield int DEFAULT 5))"};

inline const Table mailer{"briskorb_mailer", R"(CREATE TABLE briskorb_mailer (
    mailid BIGINT PRIMARY KEY DEFAULT -1,
    mailto varchar(120),
    mailweborder int NOT NULL,
    mailtemplate varchar(50),
    mailretries int NOT NULL DEFAULT 0,
    maillastretry BIGINT,
    mailcreated BIGINT NOT NULL,
    mailvariables CLOB,
    maillaststatus integer NOT NULL DEFAULT 0,
    maillasthandler integer NOT NULL DEFAULT 0))"};

inline const Table mailerTemplates{"briskorb_mailertemplates", R"(CREATE TABLE briskorb_mailertemplates (
    templateid BIGINT PRIMARY KEY DEFAULT -1, lastuploaded integer, lastupdated integer, templatefile varchar(255),
    templatedescription varchar(255), templateallowmanual bit))"};

inline const Table debugLog{"BriskOrb_DebugLog", R"(CREATE TABLE BriskOrb_DebugLog (
    logdata CLOB, logdate varchar(50), logtype integer, logapp varchar(50)))"};

inline const Table exchange{"Exchange", R"(CREATE TABLE Exchange (
    ID BIGINT PRIMARY KEY, DateCreated BIGINT, LastUpdated BIGINT, ProcessorCode varchar(50), Data VARCHAR(30000),
    Status integer DEFAULT 0, Comment varchar(255)))"};

inline const Table images{"Brisklane_Images", R"(CREATE TABLE "Brisklane_Images" (
    ID BIGINT PRIMARY KEY DEFAULT -1, filename varchar(250) NOT NULL, filepath varchar(1050) NOT NULL,
    LastModified bigint NOT NULL DEFAULT 0))"};

inline const Table vouchers{"Brisklane_Vouchers", R"(CREATE TABLE Brisklane_Vouchers (
    voucher_id BIGINT PRIMARY KEY DEFAULT -1, voucher_number varchar(50) NULL, voucher_balance numeric (17,2) NULL))"};

inline const std::vector<Table> catalogueTables = {
    {"Brisklane_WebCategory", R"(CREATE TABLE "Brisklane_WebCategory" (
        id BIGINT PRIMARY KEY DEFAULT -1, DepartmentID integer NOT NULL, Name varchar(30), Code varchar(17)))"},
    {"Brisklane_WebDepartment", R"(CREATE TABLE "Brisklane_WebDepartment" (
        id BIGINT PRIMARY KEY DEFAULT -1, Name varchar(30), Code varchar(17)))"},
    {"Brisklane_NatDepartment", R"(CREATE TABLE "Brisklane_NatDepartment" (
        id BIGINT PRIMARY KEY DEFAULT -1, Name varchar(50), Code varchar(50)))"},
    {"Brisklane_NatCategory", R"(CREATE TABLE "Brisklane_NatCategory" (
        id BIGINT PRIMARY KEY DEFAULT -1, DepartmentID integer NOT NULL, Name varchar(50), Code varchar(50)))"},
    {"Brisklane_ItemComps", R"(CREATE TABLE Brisklane_ItemComps (
        component_id BIGINT PRIMARY KEY DEFAULT -1, component_classid integer NOT NULL,
        component_itemid integer NOT NULL, component_detail1 varchar(50) NULL, component_detail2 varchar(50) NULL,
        component_price float NULL))"},
    {"Brisklane_Pricelevel", R"(CREATE TABLE Brisklane_Pricelevel (
        pl_id BIGINT PRIMARY KEY DEFAULT -1, pl_productid integer NOT NULL, pl_level varchar(1) NOT NULL,
        pl_price float NULL))"},
    {"Brisklane_3rdlevelcat", R"(CREATE TABLE Brisklane_3rdlevelcat (
        subcat_id BIGINT PRIMARY KEY DEFAULT -1, subcat_name varchar(50) NULL, subcat_catid integer NULL))"},
};

/// For the table %1, in the engine's Java trigger language.
inline const QString keyTrigger = R"(CREATE TRIGGER %1_trigger BEFORE INSERT ON %1 REFERENCING NEWROW FOR EACH ROW
IMPORT
import java.sql.*;
BEGIN
Long given = (Long) NEWROW.getValue(1, BIGINT);
if (given.longValue() <= 1) {
    SQLCursor sequence = new SQLCursor("SELECT TOP 1 %1_seq.NEXTVAL FROM SYSPROGRESS.SYSCALCTABLE");
    sequence.open();
    sequence.fetch();
    Long next = (Long) sequence.getValue(1, BIGINT);
    sequence.close();
    NEWROW.setValue(1, next);
}
END)";

} // namespace velmark::openedge
