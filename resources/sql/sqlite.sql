-- Tables of the shared timetable database, SQLite (the embedded default).
-- Vesk Timetable creates them in an empty database on its first publish;
-- an administrator may create them beforehand with this file.
-- Texts are of unlimited length, so no value the model holds is refused.
-- ChangeDate is filled with the UTC time ("YYYY-MM-DD HH:MM:SS"); the
-- history screen shows it in local time.
-- Link tables carry Seq_Num, the place of the row in its parent's list (the
-- first tutor of a turn is the one its lessons are given by); rows without
-- one follow in id order.
-- TBTutor.Password and TBGroups.Password hold the web side's passwords in
-- the clear: grant read access to these tables only to the web side.

create table TBSettings (Name text not null, Value text, constraint TBSettings_Name unique (Name));
create table TBHoliday (Value text, D integer, M integer, Begins_At integer, Duration integer);
create table TBTime (Time_Id integer, Start_Hour text, End_Hour text);
create table TBWeek (Week_Id integer, First_Day text, Last_Day text, Label text);
create table TBCity (City_Id integer, Name text);
create table TBCity_Dist (Parent_Id integer, City_Id integer, Distance integer);
create table TBBuilding (Building_Id integer, City_Id integer, Name text);
create table TBBuilding_Dist (Parent_Id integer, Building_Id integer, Distance integer);
create table TBCourseType (CourseType_Id integer, Unique_Id text, Name text, Code text, Misc_Flags text);
create table TBRProp (RProp_Id integer, Unique_Id text, Name text);
create table TBRoom (Unique_Id text, Room_Id integer, Name text, Seats_Num integer, Strict integer,
    City_Id integer, Building_Id integer, Merge_Id integer, Reservation_Roles text, Misc_Flags text,
    Priority integer, Meeting_Room integer, Conference_Hall integer, Exam_Hall integer, Seat_Num_X integer,
    Seat_Num_Y integer, Show_On_Web integer);
create table TBRoom_RProp (Room_Id integer, RProp_Id integer, Seq_Num integer);
create table TBTutor (Unique_Id text, Tutor_Id integer, First_Name text, Last_Name text, Code text, Email text,
    Password text, Note text, PushNote text, Room_Id integer, City_Id integer, Flags integer, Merge_Id integer,
    Role text, Misc_Flags text, Employee_Number integer);
create table TBProgram (Unique_Id text, Program_Id integer, Name text, Translation text, Code text,
    Years integer, Color integer, City_Id integer, Merge_Id integer, Misc_Flags text, Points integer);
create table TBBranch (Unique_Id text, Branch_Id integer, Name text, Translation text, Code text, Year integer,
    Students_Num integer, Program_Id integer, Seq_Num integer, Merge_Id integer, Misc_Flags text,
    Points integer);
create table TBGroups (Groups_Id integer, Unique_Id text, Branch_Id integer, Name text, Students_Num integer,
    Note text, PushNote text, Password text, Email text, Flags integer, Parent_Group_Id integer,
    Group_Class integer, City_Id integer, Merge_Id integer, Misc_Flags text);
create table TBCourse (Unique_Id text, Course_Id integer, Execution_Type integer, Name text, Translation text,
    Code text, Preferred_Time integer, Seq_Num integer, Merge_Id integer, Flags integer, Misc_Flags text,
    ChiefTeacher_Id integer, PushNote text, Filter_Aid text, Points integer);
create table TBCourse_Branch (Course_Id integer, Branch_Id integer, Seq_Num integer);
create table TBCoursePart (CoursePart_Id integer, Unique_Id text, Flags integer, ChiefTeacher_Id integer,
    Course_Id integer, CourseType_Id integer);
create table TBCoursePart_RProp (CoursePart_Id integer, RProp_Id integer, Seq_Num integer);
create table TBCoursePart_Tutor (CoursePart_Id integer, Tutor_Id integer, Seq_Num integer);
create table TBTurn (Turn_Id integer, Unique_Id text, CoursePart_Id integer, Seq_Num integer, Room_Id integer,
    Duration text, No_Pauses integer, Start_Hour integer, Flags integer, Merge_Id integer, Valid_From integer,
    Valid_To integer, Web_Note text default '');
create table TBTurn_Tutor (Turn_Id integer, Tutor_Id integer, Seq_Num integer);
create table TBTurnPart (TurnPart_Id integer, Unique_Id text, Turn_Id integer, Display_Name text, Code text,
    Use_Custom_Stud_Num integer, Actual_Stud_Num integer, Merge_Id integer);
create table TBTurnPart_Groups (TurnPart_Id integer, Groups_Id integer, Seq_Num integer);
create table TBSchedule (Schedule_Id integer, Course_Id integer, TurnPart_Id integer, Room_Id integer,
    Day_Id integer, Time_Id integer, Duration integer, Valid_From integer, Valid_To integer, Misc_Id integer,
    Merge_Id integer, Flags integer, Week_Flags text, Misc_Flags text);
create table TBReservation (Reservation_Id integer not null primary key, Type integer, Note text,
    Owner_Id integer, From_Week integer, To_Week integer, From_Day integer, To_Day integer, Begins_At integer,
    Duration integer, Merge_Id integer, Status integer);
create table TBReservation_Room (Reservation_Id integer, Room_Id integer, Seq_Num integer);
create table TBReservation_Tutor (Reservation_Id integer, Tutor_Id integer, Seq_Num integer);
create table TBReservation_Groups (Reservation_Id integer, Groups_Id integer, Seq_Num integer);
create table TBStudent (Student_Id integer, First_Name text, Last_Name text, Email text, Student_Num text,
    Branch_Code text, Year integer, Merge_Id integer, Flags integer);
create table TBStudent_Groups (Student_Id integer, Groups_Id integer, Seq_Num integer);
create table TBStudent_Course (Student_Id integer, Course_Id integer, ExecType_Id integer, Seq_Num integer);
create table TBHistoryLog (HistoryLog_Id integer primary key autoincrement,
    ChangeDate text default current_timestamp, Username text, Description text, EventType integer,
    Misc_Id integer);
create view VWHistoryLog as select ChangeDate, Username, Description, EventType from TBHistoryLog;
